#include "render/draw_models.h"

#include "math/matrix.h"
#include "render/render_model.h"
#include "platform/gl.h"

namespace vanu {

namespace {

void DrawAsCurrent(TModel* model) {
  ModelContext.CurrentModel = model;
  RenderModel(model);
}

bool AnyLiveModel(const TModels& models) {
  for (int32_t c = 0; c < models.CategoryLists.Count; ++c)
    if (models.CategoryLists.Items[c]->Count > 0) return true;
  return false;
}

void DrawLiveModels(TModels& models, TModelList& depthSorted) {
  TMatrix4x4F projection;
  gl.GetFloatv(GL_PROJECTION_MATRIX, projection.m);
  const int32_t lists = models.CategoryLists.Count;
  for (int32_t c = 0; c < lists; ++c) {
    TModelList* list = models.CategoryLists.Items[c];
    const int32_t count = list->Count;
    for (int32_t i = 0; i < count; ++i) {
      TModel* model = list->Items[i];
      if (model->DrawOrder == 1) {
        model->ViewDepth = VecTransform3(model->Position, projection).z;
        depthSorted.Add(model);
      } else {
        DrawAsCurrent(model);
      }
    }
  }
  SortByViewDepth(depthSorted);
  for (int32_t i = depthSorted.Count - 1; i >= 0; --i) DrawAsCurrent(depthSorted.Items[i]);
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
  // Without models there is nothing to read the projection for, and a
  // read-back may make the driver wait.
  if (AnyLiveModel(models)) DrawLiveModels(models, depthSorted);
  ModelContext.CurrentModel = nullptr;
}

}  // namespace vanu
