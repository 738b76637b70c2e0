// Collision checks between categories of live models. The project declares
// which pairs of categories are tested (TDefineCollision, normally once at
// start-up); once per frame, after the models moved, CheckCollisions tests
// every live model of the first category of each check against every live
// model of the second, optionally moves the colliding ones back, and runs
// both models' collision lists for every hit.
#pragma once

#include <cstdint>
#include <vector>

#include "core/command.h"
#include "core/enumeration.h"
#include "models/broad_phase.h"
#include "models/models.h"

namespace vanu {

// A collision check's Action.
#define VANU_COLLISION_ACTIONS(X)                                  \
  X(caReportOnly, 0, "ReportOnly", "run the collision lists only") \
  X(caStopMovement, 1, "StopMovement", "first move the tested model back, then run the lists")
VANU_ENUMERATION(TCollisionAction, CollisionActionValues, VANU_COLLISION_ACTIONS);

struct TCollisionCheck {
  int32_t CategoryA = 0;  // the models tested
  int32_t CategoryB = 0;  // the models they are tested against
  uint8_t Action = caReportOnly;
};

// The application's declared checks, on its live models.
class TCollisionChecks {
 public:
  explicit TCollisionChecks(TModels& models) : Models(models) {}
  TCollisionChecks(const TCollisionChecks&) = delete;
  TCollisionChecks& operator=(const TCollisionChecks&) = delete;

  std::vector<TCollisionCheck> Checks;  // in declaration order; a check declared twice reports twice
  TModels& Models;
  TModelList Hits;                      // models found colliding with the model being tested
  int32_t CurrentCategoryB = 0;         // of the check being run, for the stop response's re-test
  // Off: every model is tested against every candidate (the reference the
  // broad phase must agree with).
  bool UseBroadPhase = true;
  TBroadPhase Broad;
};

// Declares a check: executing it appends one each time.
class TDefineCollision : public TCommand {
 public:
  static constexpr bool NeedsRunningGame = true;  // checks the live models
  int32_t CategoryA = 0;
  int32_t CategoryB = 0;
  uint8_t Action = caReportOnly;

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;
};

// Appends a check and creates the category lists it names. A category
// outside 0..255 can hold no model: such a check never matches anything.
void DefineCollision(TCollisionChecks& checks, int32_t categoryA, int32_t categoryB, uint8_t action);

// The per-frame pass over every check in declaration order. Within one
// category every unordered pair is tested once; inactive models (removal
// asked) are skipped on both sides. The tested models' list length is read
// once per check, the candidates' once per tested model, so a model spawned
// by a collision list into the candidates' category is a candidate for the
// models tested after. Hits come in candidate list order, whether the
// broad phase finds the candidates or every one is tested.
void CheckCollisions(TCollisionChecks& checks);

// Whether a collides with a model of Hits or of the list of
// CurrentCategoryB, inactive ones and a itself included.
bool CollidesAny(TCollisionChecks& checks, TModel* a);

// Moves a back along the first axis (x, y, z) whose undoing ends the
// collision and stops it on that axis; if none does, back to
// PreviousPosition, stopped.
void StopAtCollision(TCollisionChecks& checks, TModel* a);

}  // namespace vanu
