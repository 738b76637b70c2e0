/*
 * Implements the geometric render commands and registers them. Each class declares its editable
 * properties after its base's, so a TRenderTransformGroup lists Scale, Translate and Rotate before
 * Children. Execute then issues the matching OpenGL calls against the current matrix and colour.
 * RegisterRenderCommands binds each class to its id.
 */
#include "render/render_commands.h"

#include "bitmaps/unit_quad.h"
#include "core/registry.h"
#include "platform/gl.h"
#include "render/drawing.h"

namespace vanu {

void TRenderMesh::DeclareProperties(TJPropertyList& list) {
  TRenderCommand::DeclareProperties(list);
  AddProperty(list, "Mesh", OffsetOf(&Mesh), pkComponentRef).Holds<TMesh>();
}

void TRenderMesh::Execute() {
  if (Mesh) DrawMesh(Mesh);
}

void TRenderTransform::DeclareProperties(TJPropertyList& list) {
  TRenderCommand::DeclareProperties(list);
  // Scale defaults to one on each axis, so a transform whose scale is never set keeps sizes
  // unchanged.
  AddProperty(list, "Scale", OffsetOf(&Scale), pkVector3F).Default(TVector3F{1, 1, 1});
  AddProperty(list, "Translate", OffsetOf(&Translate), pkVector3F);
  AddProperty(list, "Rotate", OffsetOf(&Rotate), pkVector3F);
}

void TRenderTransform::Execute() { ApplyTransform(Translate, Rotate, Scale); }

void TRenderTransformGroup::DeclareProperties(TJPropertyList& list) {
  TRenderTransform::DeclareProperties(list);
  AddProperty(list, "Children", OffsetOf(&Children), pkComponentList);
}

void TRenderTransformGroup::Execute() {
  // The push and the pop around the children keep this group's transform, and any their commands
  // apply, from reaching later commands of the enclosing list.
  gl.PushMatrix();
  ApplyTransform(Translate, Rotate, Scale);
  ExecuteAll(Children);
  gl.PopMatrix();
}

void TRenderSprite::Execute() { DrawUnitQuad(); }

void TRenderSetColor::DeclareProperties(TJPropertyList& list) {
  TRenderCommand::DeclareProperties(list);
  AddProperty(list, "Color", OffsetOf(&Color), pkColorF);
}

// Passes the address of r, so four floats are read in order starting there.
void TRenderSetColor::Execute() { gl.Color4fv(&Color.r); }

void RegisterRenderCommands() {
  RegisterComponentClass<TRenderMesh>(TClassId::RenderMesh);
  RegisterComponentClass<TRenderTransform>(TClassId::RenderTransform);
  RegisterComponentClass<TRenderSprite>(TClassId::RenderSprite);
  RegisterComponentClass<TRenderTransformGroup>(TClassId::RenderTransformGroup);
  RegisterComponentClass<TRenderSetColor>(TClassId::RenderSetColor);
}

}  // namespace vanu
