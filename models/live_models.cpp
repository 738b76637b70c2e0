#include "models/live_models.h"

#include "core/assert.h"

namespace vanu {

void BeginLiveModels() {
  VANU_ASSERT(ModelContext.Models == nullptr);
  ModelContext.Models = new TModels;
  ModelContext.CollisionChecks = new TCollisionChecks(*ModelContext.Models);
  ModelContext.RenderList = new TModelList(true);
}

void EndLiveModels() {
  // A game ended by an error in the middle of its collision checks leaves
  // their list of touched models named here.
  ModelContext.Touched = nullptr;
  delete ModelContext.CollisionChecks;
  ModelContext.CollisionChecks = nullptr;
  delete ModelContext.Models;
  ModelContext.Models = nullptr;
  delete ModelContext.RenderList;
  ModelContext.RenderList = nullptr;
}

}  // namespace vanu
