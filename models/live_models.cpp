#include "models/live_models.h"

#include "core/assert.h"

namespace vanu {

void BeginLiveModels() {
  VANU_ASSERT(ModelContext.Models == nullptr);
  ModelContext.Models = std::make_unique<TModels>();
  ModelContext.CollisionChecks = std::make_unique<TCollisionChecks>(*ModelContext.Models);
  ModelContext.RenderList = std::make_unique<TModelList>();
}

void EndLiveModels() {
  // A game ended by an error in the middle of its collision checks leaves
  // their list of touched models named here.
  ModelContext.Touched = nullptr;
  ModelContext.CollisionChecks.reset();
  ModelContext.Models.reset();
  ModelContext.RenderList.reset();
}

}  // namespace vanu
