#include "render/draw_models.h"

#include <typeinfo>

#include "core/registry.h"
#include "math/matrix.h"
#include "platform/gl.h"
#include "render/material.h"
#include "render/model_batch.h"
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
// RenderMesh or RenderSprite, both set, and its mesh needs no producing:
// models in a row that draw the same are drawn together. A model drawn
// otherwise has no material here.
struct TMeshDraw {
  TMaterial* Material = nullptr;
  TMesh* Mesh = nullptr;  // null: the unit quad
  bool Batched = false;   // drawn in a batch, else one by one
};

bool SameDraw(const TMeshDraw& a, const TMeshDraw& b) { return a.Material == b.Material && a.Mesh == b.Mesh; }

TMeshDraw MeshDrawOf(const TModel* model) {
  const TJComponentList* list = model->OnRender;
  if (list->Count != 2 || (model->CurrentState && model->CurrentState->OnRender->Count != 0)) return {};
  const TJComponent* first = list->Items[0];
  const TJComponent* second = list->Items[1];
  if (!IsExactly(first, typeid(TUseMaterial))) return {};
  TMaterial* material = static_cast<const TUseMaterial*>(first)->Material;
  if (!material) return {};
  if (IsExactly(second, typeid(TRenderSprite))) return {material, nullptr};
  if (!IsExactly(second, typeid(TRenderMesh))) return {};
  TMesh* mesh = static_cast<const TRenderMesh*>(second)->Mesh;
  if (!mesh || MeshNeedsProducing(mesh)) return {};
  return {material, mesh};
}

// The row of models being drawn: a batch being gathered, or models of one
// mesh drawn one by one with its client arrays pointed at and enabled once,
// at the first; no material when neither. First is the row's first model,
// null until one is drawn or gathered.
struct TModelDrawing {
  TMeshDraw Row;
  TModel* First = nullptr;
};

// The calls RenderModel makes for such a model, with the mesh's arrays
// enabled once for the row: the same matrices, colours and states at each
// draw, one draw call per model.
void DrawInRow(TModelDrawing& drawing, TModel* model) {
  gl.PushMatrix();
  ApplyTransform(model->Position, model->Rotation, model->Scale);
  ApplyMaterial(RenderState.CurrentMaterial, drawing.Row.Material);
  if (!drawing.First) {
    BeginMeshDraws(drawing.Row.Mesh);  // a mesh that needs no producing has data
    drawing.First = model;
  }
  DrawMeshElements(drawing.Row.Mesh);
  gl.PopMatrix();
}

// A model a row ended with alone: a mesh as in a row of its own, a quad as
// its render list draws it.
void DrawAlone(const TMeshDraw& draw, TModel* model) {
  if (!draw.Mesh) {
    RenderModel(model);
    return;
  }
  TModelDrawing row{draw, nullptr};
  DrawInRow(row, model);
  EndMeshDraws(draw.Mesh);
}

void EndRow(TModelDrawing& drawing) {
  if (drawing.Row.Batched) {
    // A batch of one is drawn as it always was.
    if (ModelBatch.Models == 1) {
      ModelContext.CurrentModel = drawing.First;
      DrawAlone(drawing.Row, drawing.First);
    } else {
      DrawBatch(ModelBatch);
    }
  } else if (drawing.Row.Mesh) {
    EndMeshDraws(drawing.Row.Mesh);
  }
  drawing = {};
}

void StartRow(TModelDrawing& drawing, TMeshDraw draw, const TModel* model) {
  draw.Batched = CanBatch(draw.Material, draw.Mesh) && CanBatchModel(draw.Material, model);
  if (draw.Batched) BeginBatch(ModelBatch, draw.Material, draw.Mesh);
  drawing.Row = draw;
}

bool JoinsRow(const TModelDrawing& drawing, const TMeshDraw& draw, const TModel* model) {
  if (!SameDraw(drawing.Row, draw)) return false;
  return !drawing.Row.Batched || (BatchHasRoom(ModelBatch) && CanBatchModel(draw.Material, model));
}

void DrawAsCurrent(TModelDrawing& drawing, TModel* model) {
  const TMeshDraw draw = MeshDrawOf(model);
  if (drawing.Row.Material && !JoinsRow(drawing, draw, model)) EndRow(drawing);
  ModelContext.CurrentModel = model;
  if (!draw.Material) {
    RenderModel(model);
    return;
  }
  if (!drawing.Row.Material) StartRow(drawing, draw, model);
  if (drawing.Row.Batched) {
    if (!drawing.First) drawing.First = model;
    AddToBatch(ModelBatch, model);
  } else if (drawing.Row.Mesh) {
    DrawInRow(drawing, model);
  } else {
    drawing = {};  // quads that cannot be batched are drawn as they are
    RenderModel(model);
  }
}

void DrawLiveModels(TModels& models, TModelList& depthSorted) {
  TMatrix4x4F projection;
  gl.GetFloatv(GL_PROJECTION_MATRIX, projection.m);
  TModelDrawing drawing;
  const int32_t lists = CategoryListCount(models);
  for (int32_t c = 0; c < lists; ++c) {
    TModelList* list = models.CategoryLists[c].get();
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
