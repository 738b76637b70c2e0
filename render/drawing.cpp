#include "render/drawing.h"

#include "platform/gl.h"
#include "platform/watchdog.h"

namespace vanu {

bool BeginMeshDraws(TMesh* mesh) {
  // PrepareMesh, asking each of its questions once.
  if (MeshNeedsProducing(mesh)) {
    // Producing millions of vertices happens where no loop of ours tests
    // for a stop: the mesh is named if the game has to be ended meanwhile.
    const TRunningNote note(mesh);
    ProduceContent(mesh);
    if (!mesh->Vertices) return false;
  }
  if (UsesMeshBuffers(mesh)) {
    BindMeshBuffers(mesh);
    return true;
  }
  gl.EnableClientState(GL_VERTEX_ARRAY);
  gl.VertexPointer(3, GL_FLOAT, 0, mesh->Vertices.get());
  gl.EnableClientState(GL_NORMAL_ARRAY);
  gl.NormalPointer(GL_FLOAT, 0, mesh->Normals.get());
  if (mesh->TextureCoords) {
    gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    gl.TexCoordPointer(2, GL_FLOAT, 0, mesh->TextureCoords.get());
  }
  if (mesh->Colors) {
    gl.EnableClientState(GL_COLOR_ARRAY);
    gl.ColorPointer(4, GL_UNSIGNED_BYTE, 0, mesh->Colors.get());
  }
  return true;
}

void DrawMeshElements(const TMesh* mesh) {
  gl.DrawElements(GL_TRIANGLES, mesh->IndexCount, GL_UNSIGNED_INT, UsesMeshBuffers(mesh) ? nullptr : mesh->Indices.get());
}

void EndMeshDraws(const TMesh* mesh) {
  if (UsesMeshBuffers(mesh)) {
    gl.BindBufferARB(GL_ARRAY_BUFFER, 0);
    gl.BindBufferARB(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  gl.DisableClientState(GL_VERTEX_ARRAY);
  gl.DisableClientState(GL_NORMAL_ARRAY);
  gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
  gl.DisableClientState(GL_COLOR_ARRAY);
  if (InterruptRequested()) AnswerInterrupt(mesh);
}

void DrawMesh(TMesh* mesh) {
  // Drawing millions of vertices tests no stop either: one that came
  // meanwhile is answered after (EndMeshDraws), naming the mesh.
  const TRunningNote note(mesh);
  if (!BeginMeshDraws(mesh)) return;
  DrawMeshElements(mesh);
  EndMeshDraws(mesh);
}

}  // namespace vanu
