// The geometric render commands: draw a mesh or the unit quad, change the
// model-view matrix (alone or around a group of children), set the colour.
#pragma once

#include "math/vector.h"
#include "models/mesh.h"
#include "render/render_command.h"

namespace vanu {

// Draws Mesh; nothing when the reference is empty.
class TRenderMesh : public TRenderCommand {
 public:
  TMesh* Mesh = nullptr;

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;
};

// Translates, rotates (turns) and scales the current matrix with no push:
// the change holds for the rest of the enclosing list.
class TRenderTransform : public TRenderCommand {
 public:
  TVector3F Scale{};
  TVector3F Translate{};
  TVector3F Rotate{};

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;
};

// Runs Children under its own transform and restores the matrix after.
class TRenderTransformGroup : public TRenderTransform {
 public:
  TJComponentList* Children = nullptr;

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;
  // Children that animate per frame advance here.
  void Update() override { UpdateAll(Children); }
};

class TRenderSprite : public TRenderCommand {
 public:
  void Execute() override;
};

// Sends Color as it is; unlike a material's, an all-zero colour is black
// with alpha 0.
class TRenderSetColor : public TRenderCommand {
 public:
  TColorF Color{};

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;
};

// Registers the classes above under their ids (core/class_ids.h); a command
// added here is registered here too, so it takes no other render file.
void RegisterRenderCommands();

}  // namespace vanu
