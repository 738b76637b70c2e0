/*
 * Runs a compiled expression once for each vertex of the mesh on top of the producer stack. Each
 * vertex's position, normal and texture coordinates are copied into the V, N and TexCoord
 * properties, the code reads and changes them, and they are written back, with C giving the vertex
 * colour when asked for. The mesh is then scaled and, unless this is switched off, its normals are
 * recomputed.
 */
#include "models/mesh_expression.h"

#include "expr/compile.h"
#include "expr/machine.h"
#include "platform/watchdog.h"

namespace vanu {

void TMeshExpression::DeclareProperties(TJPropertyList& list) {
  TMeshProducer::DeclareProperties(list);
  AddProperty(list, "Expression", OffsetOf(&Expression), pkExpressionCode);
  AddProperty(list, "RecomputeNormals", OffsetOf(&RecomputeNormals), pkBoolean).DefaultByte(255);
  AddProperty(list, "UseVertexColors", OffsetOf(&UseVertexColors), pkBoolean);
  AddProperty(list, "UseTexCoords", OffsetOf(&UseTexCoords), pkBoolean);
  AddProperty(list, "V", OffsetOf(&V), pkVector3F).SetNotStored();
  AddProperty(list, "N", OffsetOf(&N), pkVector3F).SetNotStored();
  AddProperty(list, "C", OffsetOf(&C), pkColorF).SetNotStored();
  AddProperty(list, "TexCoord", OffsetOf(&TexCoord), pkVector3F).SetNotStored();
}

void TMeshExpression::ProduceOutput(TContent*, TJArrayList<TJComponent>* stack) {
  if (stack->Count == 0) return;
  // Another producer's content (a bitmap) on top is left alone.
  auto* mesh = dynamic_cast<TMesh*>(stack->Last());
  if (!mesh) return;
  const int32_t count = mesh->VertexCount;
  // Colour and texture coordinate arrays that a producer left out are created zeroed when they are
  // asked for.
  if (UseVertexColors && !mesh->Colors) mesh->Colors = std::make_unique<uint32_t[]>(count);
  if (UseTexCoords && !mesh->TextureCoords) mesh->TextureCoords = std::make_unique<TVector2F[]>(count);
  // An empty expression runs no code, but colours are still written from C.
  const TCompiledCode* code = Expression->Count > 0 ? &CompiledCode(Expression) : nullptr;
  for (int32_t i = 0; i < count; ++i) {
    // Millions of vertices may each run code: a stop is answered every 1024.
    if ((i & 1023) == 0 && InterruptRequested()) AnswerInterrupt(this);
    V = mesh->Vertices[i];
    N = mesh->Normals[i];
    if (UseTexCoords) {
      TexCoord.x = mesh->TextureCoords[i].x;
      TexCoord.y = mesh->TextureCoords[i].y;
    }
    if (code) ExecuteCompiledCode(*code);
    mesh->Vertices[i] = V;
    mesh->Normals[i] = N;
    if (UseVertexColors) mesh->Colors[i] = ColorToRGBA32(C);
    if (UseTexCoords) mesh->TextureCoords[i] = {TexCoord.x, TexCoord.y};
  }
  ScaleMesh(mesh, Scale);
  // Normals are recomputed after scaling, so they come from the final positions.
  if (RecomputeNormals) ComputeNormals(mesh);
}

}  // namespace vanu
