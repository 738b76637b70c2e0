#include "models/collision.h"

#include <cmath>

#include "app/application.h"
#include "models/collision_shape.h"
#include "platform/watchdog.h"

namespace vanu {

namespace {

bool IsCategory(int32_t category) { return category >= 0 && category < CategoryCount; }

float& Axis(TVector3F& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Tests a against every candidate of lb from index `first` on.
void TestEveryCandidate(TCollisionChecks& checks, TModel* a, TModelList& lb, int32_t first) {
  const int32_t count = lb.Count;
  for (int32_t j = first; j < count; ++j) {
    TModel* b = lb.Items[j];
    if (b->Active && TestPair(a, b)) checks.Hits.Add(b);
  }
}

// Tests a against the candidates the broad phase finds near it, and keeps
// the shape cache as testing every candidate would.
void TestNearCandidates(TCollisionChecks& checks, TModel* a, TModelList& lb, int32_t first) {
  TBroadPhase& phase = checks.Broad;
  AdvanceBroadPhase(phase, first);
  // Its shape would be brought up to date by the first test anyway: doing
  // it now gives the query the cached shape's bounds.
  if (MeetsCandidates(phase, a)) UpdateCollisionShapeAt(a, phase.Time);
  if (!FindCandidates(phase, a, first, -1)) {
    TestEveryCandidate(checks, a, lb, first);
    return;
  }
  // Found candidates mostly collide, and their tests and reactions read
  // them: ask for all of them at once rather than one after another.
  for (const int32_t j : phase.Candidates) PrefetchShapeFields(lb.Items[j]);
  for (const int32_t j : phase.Candidates) {
    TModel* b = lb.Items[j];
    if (b->Active && TestPair(a, b)) checks.Hits.Add(b);
  }
  RefreshUntested(phase, a, first);
}

// The stop response, then both models' collision lists for every hit.
void React(TCollisionChecks& checks, const TCollisionCheck& check, TModel* a) {
  if (check.Action == caStopMovement) StopAtCollision(checks, a);
  for (int32_t j = 0; j < checks.Hits.Count; ++j) {
    TModel* b = checks.Hits.Items[j];
    ModelCollided(a, b);
    ModelCollided(b, a);
  }
}

void RunCheck(TCollisionChecks& checks, const TCollisionCheck& check, TModelList& la, TModelList& lb) {
  TBroadPhase& phase = checks.Broad;
  const float time = TheApplication->Time;
  // Shapes are placed by the cache of one application time: a time that is
  // not a number, or one a collision list changes, leaves every candidate
  // to be tested.
  if (checks.UseBroadPhase && !std::isnan(time)) {
    int32_t first = 0;  // the first tested model that is active
    while (first < la.Count && !la.Items[first]->Active) ++first;
    const uint8_t firstStyle = first < la.Count ? la.Items[first]->CollisionShape : CollisionStyleCount;
    BeginBroadPhase(phase, lb, &la == &lb, time, firstStyle, &la == &lb ? first + 1 : 0);
  }
  ModelContext.Touched = phase.Engaged ? &phase.Touched : nullptr;
  const int32_t count = la.Count;
  for (int32_t i = 0; i < count; ++i) {
    if (i + ShapePrefetchDistance < count) PrefetchShapeFields(la.Items[i + ShapePrefetchDistance]);
    TModel* a = la.Items[i];
    // A crowd whose reactions spawn and remove models can keep one check
    // busy for long: a stop asked for meanwhile ends it, naming the model.
    if (InterruptRequested()) AnswerInterrupt(a);
    if (!a->Active) continue;
    const int32_t first = &la == &lb ? i + 1 : 0;
    if (phase.Engaged && phase.Time != TheApplication->Time) {
      phase.Engaged = false;
      ModelContext.Touched = nullptr;
    }
    checks.Hits.Clear();
    if (phase.Engaged)
      TestNearCandidates(checks, a, lb, first);
    else
      TestEveryCandidate(checks, a, lb, first);
    if (checks.Hits.Count == 0) continue;
    React(checks, check, a);
    if (phase.Engaged) ReplaceTouched(phase);
  }
  phase.Engaged = false;
  ModelContext.Touched = nullptr;
}

// The stop response's re-test against the candidates near a, in list
// order up to the first that collides.
bool CollidesNear(TBroadPhase& phase, TModel* a, const TModelList& lb, bool& collides) {
  const int32_t own = phase.SameList ? a->BroadPhaseIndex : -1;
  if (!FindCandidates(phase, a, 0, own)) return false;
  int32_t end = lb.Count;
  for (const int32_t j : phase.Candidates) {
    if (TestPair(a, lb.Items[j])) {
      end = j;
      break;
    }
  }
  RefreshUntestedBefore(phase, a, end);
  collides = end < lb.Count;
  return true;
}

}  // namespace

void TDefineCollision::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "CategoryA", OffsetOf(&CategoryA), pkInteger);
  AddProperty(list, "CategoryB", OffsetOf(&CategoryB), pkInteger);
  AddProperty(list, "Action", OffsetOf(&Action), pkByte);
}

void TDefineCollision::Execute() {
  DefineCollision(*ModelContext.CollisionChecks, CategoryA, CategoryB, Action);
}

void DefineCollision(TCollisionChecks& checks, int32_t categoryA, int32_t categoryB, uint8_t action) {
  checks.Checks.push_back({categoryA, categoryB, action});
  if (IsCategory(categoryA)) CategoryList(checks.Models, static_cast<uint8_t>(categoryA));
  if (IsCategory(categoryB)) CategoryList(checks.Models, static_cast<uint8_t>(categoryB));
}

void CheckCollisions(TCollisionChecks& checks) {
  // Collision lists may declare checks; those run from the next frame on.
  const size_t checkCount = checks.Checks.size();
  for (size_t k = 0; k < checkCount; ++k) {
    const TCollisionCheck check = checks.Checks[k];  // a copy: declarations may grow the vector
    if (!IsCategory(check.CategoryA) || !IsCategory(check.CategoryB)) continue;
    TModelList& la = CategoryList(checks.Models, static_cast<uint8_t>(check.CategoryA));
    TModelList& lb = CategoryList(checks.Models, static_cast<uint8_t>(check.CategoryB));
    checks.CurrentCategoryB = check.CategoryB;
    RunCheck(checks, check, la, lb);
  }
}

bool CollidesAny(TCollisionChecks& checks, TModel* a) {
  for (int32_t j = 0; j < checks.Hits.Count; ++j)
    if (TestPair(a, checks.Hits.Items[j])) return true;
  const TModelList& lb = CategoryList(checks.Models, static_cast<uint8_t>(checks.CurrentCategoryB));
  bool collides = false;
  if (checks.Broad.Engaged && CollidesNear(checks.Broad, a, lb, collides)) return collides;
  for (int32_t j = 0; j < lb.Count; ++j)
    if (TestPair(a, lb.Items[j])) return true;
  return false;
}

void StopAtCollision(TCollisionChecks& checks, TModel* a) {
  // Every move of the model outdates its cached shape, so later tests in
  // this frame see where it really is.
  for (int axis = 0; axis < 3; ++axis) {
    float& p = Axis(a->Position, axis);
    const float q = Axis(a->PreviousPosition, axis);
    if (p - q == 0) continue;
    const float moved = p;
    p = q;
    InvalidateCollisionShape(a);
    if (!CollidesAny(checks, a)) {
      Axis(a->Velocity, axis) = 0;
      return;
    }
    p = moved;
    InvalidateCollisionShape(a);
  }
  a->Position = a->PreviousPosition;
  a->Velocity = {};
  InvalidateCollisionShape(a);
}

}  // namespace vanu
