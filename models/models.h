// The live models of an application, grouped by category, and their life
// cycle: spawned models are appended to the list of their category, updated
// once per frame, and removed through a deferred removal list, so removing
// a model never disturbs a list that is being walked.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/array_list.h"
#include "models/model.h"

namespace vanu {

// Category is a byte: there are at most this many category lists.
inline constexpr int32_t CategoryCount = 256;

// The most models that can be live at once. A model that spawns itself every
// frame doubles the live models each frame; past this many the game ends
// with a clear message instead of taking all of the machine's memory.
inline constexpr int32_t MaxLiveModels = 100000;

class TModels {
 public:
  // List c holds the live models of category c in order of spawning (and
  // those whose removal waits for the flush). Lists are created on demand,
  // up to the highest category used; they only refer to their models.
  std::vector<std::unique_ptr<TModelList>> CategoryLists;
  // Models asked to go and not yet flushed; the flush destroys the clones.
  // A cancelled removal leaves null in its slot.
  TModelList RemovalList;
  // Models whose removal a RemoveModel call still has to start (its
  // children); empty between calls.
  TModelList PendingRemovals;
  // Models in the category lists (those whose removal waits included).
  int32_t LiveCount = 0;
  // Of those, the ones that may draw: a non-empty OnRender when they went
  // live, or a state set since. With none, drawing has nothing to walk.
  int32_t DrawingCount = 0;
  // Set while the collection is destroyed: removals then run no OnRemove.
  bool Ending = false;
  // The list lengths at the start of the RemoveAllModels that is running,
  // null when none runs (see RemoveAllModels).
  const int32_t* RemoveAllCounts = nullptr;
  int32_t RemoveAllLists = 0;

  TModels() = default;
  TModels(const TModels&) = delete;
  TModels& operator=(const TModels&) = delete;
  // Removes every live model without running any OnRemove and destroys the
  // clones; templates made live by reference return to being templates.
  ~TModels();
};

// The list of category c, creating it and every lower missing one first.
TModelList& CategoryList(TModels& models, uint8_t category);

// How many category lists there are (up to the highest category used).
inline int32_t CategoryListCount(const TModels& models) {
  return static_cast<int32_t>(models.CategoryLists.size());
}

// Ends the game when the live models are already at MaxLiveModels; called
// before a clone is made, so that the ending leaves no clone outside the
// lists that destroy it.
void CheckRoomForModel(const TModels& models);

// Makes the model live in the list of its Category.
void AddModel(TModels& models, TModel* model);

// Counts a live model in DrawingCount once it may draw (after a state
// change: a state's OnRender draws too).
void NoteDrawing(TModels& models, TModel* model);

// Asks for the model's removal: clears Active, queues it, runs OnRemove
// (unless the application is ending) and leaves its parent; then removes
// its children the same way, last spawned first, each with its own children
// before the next sibling. A model that is not live in `models`, or already
// queued, is left alone.
void RemoveModel(TModels& models, TModel* model);

// RemoveModel for every live model (or, with a category of 0 or more, every
// live model of that category), category by category, each list in order;
// models spawned meanwhile stay. Called again from an OnRemove while it runs,
// it removes only the models the running call will not reach (those spawned
// since it began, and those of lists it does not walk): walking them all
// again would nest one model's OnRemove inside the next for every model.
void RemoveAllModels(TModels& models, int32_t category = -1);

// Carries the queued removals out: each model leaves its category list (the
// others keep their order); templates made live by reference stay alive,
// clones are destroyed.
void FlushRemovals(TModels& models);

// The per-frame update: every live model in category order (lengths read
// once at the start, so a model spawned into a list already walked waits
// for the next frame), then FlushRemovals.
void UpdateModels(TModels& models);

// Runs the list with CurrentModel naming the model, then restores it.
void RunModelEvent(TModel* model, TJComponentList* list);

// One side of a collision: the application's OtherCategory becomes the
// other model's Category, CurrentModel the model (left so afterwards), then
// the model's OnCollision runs and its current state's OnCollision.
void ModelCollided(TModel* model, TModel* other);

// Makes a model spawned again by reference while its removal waits live
// once more: it leaves the removal list and keeps its place in its list.
void CancelRemoval(TModels& models, TModel* model);

// Takes the model out of its collection's lists and out of its family
// (TModel's destructor).
void DetachModel(TModel* model);

}  // namespace vanu
