#include "render/drawing.h"

#include "platform/gl.h"
#include "platform/watchdog.h"

namespace vanu {

void DrawMesh(TMesh* mesh) {
  // Producing and drawing millions of vertices happens where no loop of
  // ours tests for a stop: a stop that came meanwhile is answered after,
  // naming the mesh.
  const TRunningNote note(mesh);
  // PrepareMesh, asking each of its questions once.
  if (MeshNeedsProducing(mesh)) {
    ProduceContent(mesh);
    if (!mesh->Vertices) return;
  }
  if (UsesMeshBuffers(mesh)) {
    BindMeshBuffers(mesh);
    gl.DrawElements(GL_TRIANGLES, mesh->IndexCount, GL_UNSIGNED_INT, nullptr);
    gl.BindBufferARB(GL_ARRAY_BUFFER, 0);
    gl.BindBufferARB(GL_ELEMENT_ARRAY_BUFFER, 0);
  } else {
    gl.EnableClientState(GL_VERTEX_ARRAY);
    gl.VertexPointer(3, GL_FLOAT, 0, mesh->Vertices);
    gl.EnableClientState(GL_NORMAL_ARRAY);
    gl.NormalPointer(GL_FLOAT, 0, mesh->Normals);
    if (mesh->TextureCoords) {
      gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
      gl.TexCoordPointer(2, GL_FLOAT, 0, mesh->TextureCoords);
    }
    if (mesh->Colors) {
      gl.EnableClientState(GL_COLOR_ARRAY);
      gl.ColorPointer(4, GL_UNSIGNED_BYTE, 0, mesh->Colors);
    }
    gl.DrawElements(GL_TRIANGLES, mesh->IndexCount, GL_UNSIGNED_INT, mesh->Indices);
  }
  gl.DisableClientState(GL_VERTEX_ARRAY);
  gl.DisableClientState(GL_NORMAL_ARRAY);
  gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
  gl.DisableClientState(GL_COLOR_ARRAY);
  if (InterruptRequested()) AnswerInterrupt(mesh);
}

}  // namespace vanu
