#include "models/models.h"

#include <string>

#include "app/application.h"
#include "core/event_hooks.h"
#include "core/fatal.h"

namespace vanu {

namespace {

// Takes a model out of a list that only refers to it; true when it was there.
bool TakeOut(TModelList& list, TModel* model) {
  const int32_t index = list.IndexOf(model);
  if (index >= 0) list.RemoveAt(index);
  return index >= 0;
}

// Drops the queued models from a category list in one pass, keeping the
// order of the others (one pass per list rather than one per model, since
// games remove many models per frame).
// Returns how many it dropped.
int32_t DropQueued(TModelList& list) {
  int32_t kept = 0;
  for (int32_t i = 0; i < list.Count; ++i)
    if (!list.Items[i]->RemovalRequested) list.Items[kept++] = list.Items[i];
  const int32_t dropped = list.Count - kept;
  list.Count = kept;
  return dropped;
}

void NoteTouched(TModel* model) {
  if (ModelContext.Touched) ModelContext.Touched->Add(model);
}

void UncountDrawing(TModels& models, TModel* model) {
  if (!model->CountedDrawing) return;
  model->CountedDrawing = false;
  --models.DrawingCount;
}

bool RemovalRunsEvents(const TModels& models) {
  return !models.Ending && !TheApplication->Terminate;
}

// Queues one model and runs its OnRemove; false when it is not live in
// `models` or already queued.
bool BeginRemoval(TModels& models, TModel* model) {
  if (model->Collection != &models || model->RemovalRequested) return false;
  NoteTouched(model);
  model->Active = 0;
  model->RemovalRequested = true;
  models.RemovalList.Add(model);
  if (RemovalRunsEvents(models)) {
    if (EventHooks.ModelRemoved) EventHooks.ModelRemoved(model);
    RunModelEvent(model, model->OnRemove);
  }
  if (model->Parent) {
    TakeOut(model->Parent->Children, model);
    model->Parent = nullptr;
  }
  return true;
}

}  // namespace

TModels::~TModels() {
  Ending = true;
  RemoveAllModels(*this);
  FlushRemovals(*this);
}

TModelList& CategoryList(TModels& models, uint8_t category) {
  while (CategoryListCount(models) <= category) models.CategoryLists.push_back(std::make_unique<TModelList>());
  return *models.CategoryLists[category];
}

void CheckRoomForModel(const TModels& models) {
  if (models.LiveCount >= MaxLiveModels)
    FatalError("more than " + std::to_string(MaxLiveModels) +
               " live models: a model that spawns models every frame must also remove them");
}

void AddModel(TModels& models, TModel* model) {
  CheckRoomForModel(models);
  CategoryList(models, model->Category).Add(model);
  ++models.LiveCount;
  model->Collection = &models;
  model->LiveCategory = model->Category;
  NoteDrawing(models, model);
}

void NoteDrawing(TModels& models, TModel* model) {
  if (model->CountedDrawing || (model->OnRender->Count == 0 && !model->CurrentState)) return;
  model->CountedDrawing = true;
  ++models.DrawingCount;
}

// Depth first, each model before its children, children last spawned first.
// The walk keeps its own stack, since a family may be deeper than the call
// stack allows; a removal started from an OnRemove list works above the
// entries of the one that runs it.
void RemoveModel(TModels& models, TModel* model) {
  TModelList& pending = models.PendingRemovals;
  const int32_t base = pending.Count;
  pending.Add(model);
  while (pending.Count > base) {
    TModel* next = pending.Pop();
    if (!BeginRemoval(models, next)) continue;
    // Pushed first to last, so the last spawned comes off first. Children
    // spawned by the OnRemove that just ran are among them.
    for (int32_t i = 0; i < next->Children.Count; ++i) {
      next->Children.Items[i]->Parent = nullptr;
      pending.Add(next->Children.Items[i]);
    }
    next->Children.Clear();
  }
}

void RemoveAllModels(TModels& models, int32_t category) {
  const int32_t* running = models.RemoveAllCounts;
  const int32_t runningLists = models.RemoveAllLists;
  const int32_t lists = CategoryListCount(models);
  // The models of each list this call walks: all of it, or one category.
  int32_t counts[CategoryCount];
  for (int32_t c = 0; c < lists; ++c)
    counts[c] = category < 0 || c == category ? models.CategoryLists[c]->Count : 0;
  if (!running) {
    models.RemoveAllCounts = counts;
    models.RemoveAllLists = lists;
  }
  for (int32_t c = 0; c < lists; ++c) {
    const TModelList& list = *models.CategoryLists[c];
    const int32_t from = running && c < runningLists ? running[c] : 0;
    for (int32_t i = from; i < counts[c]; ++i) RemoveModel(models, list.Items[i]);
  }
  if (!running) {
    models.RemoveAllCounts = nullptr;
    models.RemoveAllLists = 0;
  }
}

void FlushRemovals(TModels& models) {
  TModelList& queue = models.RemovalList;
  if (queue.Count == 0) return;
  bool dropped[CategoryCount] = {};
  for (int32_t i = 0; i < queue.Count; ++i) {
    const TModel* model = queue.Items[i];
    if (!model || dropped[model->LiveCategory]) continue;  // null: a cancelled removal
    models.LiveCount -= DropQueued(*models.CategoryLists[model->LiveCategory]);
    dropped[model->LiveCategory] = true;
  }
  for (int32_t i = 0; i < queue.Count; ++i) {
    TModel* model = queue.Items[i];
    if (!model) continue;
    model->RemovalRequested = false;
    model->LiveCategory = -1;
    model->Collection = nullptr;
    UncountDrawing(models, model);
  }
  // Clones go; a model spawned by reference stays: its project list owns it.
  while (queue.Count > 0) {
    TModel* model = queue.Pop();
    if (model && !model->SpawnedByReference) DestroyComponent(model);
  }
}

void UpdateModels(TModels& models) {
  const int32_t lists = CategoryListCount(models);
  for (int32_t c = 0; c < lists; ++c) {
    // Lists may grow while their models run (spawns), so slots are read
    // through the list each time; they never shrink before the flush.
    TModelList* list = models.CategoryLists[c].get();
    const int32_t count = list->Count;
    for (int32_t i = 0; i < count; ++i) {
      TModel* model = list->Items[i];
      ModelContext.CurrentModel = model;
      if (model->Active) model->Update();
    }
  }
  ModelContext.CurrentModel = nullptr;
  FlushRemovals(models);
}

void RunModelEvent(TModel* model, TJComponentList* list) {
  TModel* saved = ModelContext.CurrentModel;
  NoteTouched(model);
  ModelContext.CurrentModel = model;
  ExecuteNested(list);
  ModelContext.CurrentModel = saved;
}

void ModelCollided(TModel* model, TModel* other) {
  TheApplication->OtherCategory = other->Category;
  NoteTouched(model);
  ModelContext.CurrentModel = model;
  ExecuteAll(model->OnCollision);
  if (model->CurrentState) ExecuteAll(model->CurrentState->OnCollision);
}

void CancelRemoval(TModels& models, TModel* model) {
  const int32_t index = models.RemovalList.IndexOf(model);
  if (index >= 0) models.RemovalList.Put(index, nullptr);  // the flush may be walking the list
  model->RemovalRequested = false;
}

void DetachModel(TModel* model) {
  if (ModelContext.CurrentModel == model) ModelContext.CurrentModel = nullptr;
  if (TModels* models = model->Collection) {
    if (TakeOut(*models->CategoryLists[model->LiveCategory], model)) --models->LiveCount;
    UncountDrawing(*models, model);
    if (model->RemovalRequested) CancelRemoval(*models, model);
    model->Collection = nullptr;
    model->LiveCategory = -1;
  }
  if (model->Parent) TakeOut(model->Parent->Children, model);
  for (int32_t i = 0; i < model->Children.Count; ++i) model->Children.Items[i]->Parent = nullptr;
  model->Children.Clear();
}

}  // namespace vanu
