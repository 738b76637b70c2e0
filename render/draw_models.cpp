#include "render/draw_models.h"

#include <typeinfo>

#include "core/registry.h"
#include "math/matrix.h"
#include "platform/gl.h"
#include "render/material.h"
#include "render/render_commands.h"
#include "render/render_model.h"
#include "render/render_state.h"

namespace vanu {

namespace {

bool DrawsNothing(const TModel* model) {
  return model->OnRender->Count == 0 && (!model->CurrentState || model->CurrentState->OnRender->Count == 0);
}

bool IsExactly(const TJComponent* c, const std::type_info& type) { return *c->Info->Type == type; }

// What a model draws when its render lists are exactly a UseMaterial and a
// RenderMesh, both set, and its mesh needs no producing: models in a row
// that draw the same share the mesh's preparing and client arrays. A model
// drawn otherwise has no mesh here.
struct TMeshDraw {
  TMaterial* Material = nullptr;
  TMesh* Mesh = nullptr;
};

TMeshDraw MeshDrawOf(const TModel* model) {
  const TJComponentList* list = model->OnRender;
  if (list->Count != 2 || (model->CurrentState && model->CurrentState->OnRender->Count != 0)) return {};
  const TJComponent* first = list->Items[0];
  const TJComponent* second = list->Items[1];
  if (!IsExactly(first, typeid(TUseMaterial)) || !IsExactly(second, typeid(TRenderMesh))) return {};
  TMaterial* material = static_cast<const TUseMaterial*>(first)->Material;
  TMesh* mesh = static_cast<const TRenderMesh*>(second)->Mesh;
  if (!material || !mesh || MeshNeedsProducing(mesh)) return {};
  return {material, mesh};
}

// The mesh whose client arrays are pointed at and enabled, between models
// that draw it; null when none.
struct TModelDrawing {
  TMaterial* Material = nullptr;
  TMesh* Mesh = nullptr;
};

void EndRow(TModelDrawing& drawing) {
  if (drawing.Mesh) EndMeshDraws(drawing.Mesh);
  drawing = {};
}

// The calls RenderModel makes for such a model, with the mesh's arrays
// enabled once for the row: the same matrices, colours and states at each
// draw, one draw call per model.
void DrawInRow(TModelDrawing& drawing, TModel* model, const TMeshDraw& draw) {
  if (drawing.Mesh != draw.Mesh || drawing.Material != draw.Material) EndRow(drawing);
  gl.PushMatrix();
  ApplyTransform(model->Position, model->Rotation, model->Scale);
  ApplyMaterial(RenderState.CurrentMaterial, draw.Material);
  if (!drawing.Mesh) {
    BeginMeshDraws(draw.Mesh);  // a mesh that needs no producing has data
    drawing = {draw.Material, draw.Mesh};
  }
  DrawMeshElements(draw.Mesh);
  gl.PopMatrix();
}

void DrawAsCurrent(TModelDrawing& drawing, TModel* model) {
  ModelContext.CurrentModel = model;
  const TMeshDraw draw = MeshDrawOf(model);
  if (draw.Mesh) {
    DrawInRow(drawing, model, draw);
    return;
  }
  EndRow(drawing);
  RenderModel(model);
}

void DrawLiveModels(TModels& models, TModelList& depthSorted) {
  TMatrix4x4F projection;
  gl.GetFloatv(GL_PROJECTION_MATRIX, projection.m);
  TModelDrawing drawing;
  const int32_t lists = models.CategoryLists.Count;
  for (int32_t c = 0; c < lists; ++c) {
    TModelList* list = models.CategoryLists.Items[c];
    const int32_t count = list->Count;
    for (int32_t i = 0; i < count; ++i) {
      TModel* model = list->Items[i];
      // A model that draws nothing is left out: its transform would change
      // no pixel, and no list of its runs.
      if (DrawsNothing(model)) continue;
      if (model->DrawOrder == DepthSorted) {
        model->ViewDepth = VecTransform3(model->Position, projection).z;
        depthSorted.Add(model);
      } else {
        DrawAsCurrent(drawing, model);
      }
    }
  }
  SortByViewDepth(depthSorted);
  for (int32_t i = depthSorted.Count - 1; i >= 0; --i) DrawAsCurrent(drawing, depthSorted.Items[i]);
  EndRow(drawing);
}

}  // namespace

void SortByViewDepth(TModelList& list) {
  TModel** items = list.Items;
  int32_t low = 0;
  int32_t high = list.Count - 1;
  while (low < high) {
    int32_t lastSwap = low;
    for (int32_t i = low; i < high; ++i) {
      if (items[i]->ViewDepth > items[i + 1]->ViewDepth) {
        list.Swap(i, i + 1);
        lastSwap = i;
      }
    }
    high = lastSwap;
    lastSwap = high;
    for (int32_t i = high; i > low; --i) {
      if (items[i - 1]->ViewDepth > items[i]->ViewDepth) {
        list.Swap(i - 1, i);
        lastSwap = i;
      }
    }
    low = lastSwap;
  }
}

void DrawModels(TModels& models, TModelList& depthSorted) {
  depthSorted.Clear();
  // Without models that may draw there is nothing to walk or to read the
  // projection for (a read-back may make the driver wait).
  if (models.DrawingCount > 0) DrawLiveModels(models, depthSorted);
  ModelContext.CurrentModel = nullptr;
}

}  // namespace vanu
