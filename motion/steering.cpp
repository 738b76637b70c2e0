#include "motion/steering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/application.h"
#include "expr/machine.h"
#include "math/noise.h"
#include "math/transcendental.h"
#include "models/collision_shape.h"
#include "models/models.h"

namespace vanu {

namespace {

// The live models of a category, or null when there is no such list.
const TModelList* CategoryModels(int32_t category) {
  const TModels& models = *ModelContext.Models;
  if (category < 0 || category >= CategoryListCount(models)) return nullptr;
  return models.CategoryLists[category].get();
}

TVector2F PlaneOf(const TVector3F& v) { return {v.x, v.y}; }

// Seek and flee: the desired velocity is the offset itself, limited to
// MaxSpeed (not scaled up to it), so a seeker slows down near its target.
TVector3F SteerTowards(const TSteeringController& c, const TVector3F& offset) {
  return VecSub3(VecClampLength3(offset, c.MaxSpeed), c.SteeredModel->Velocity);
}

// Always within 3 radii; up to 4 radii unless it lies behind, within about
// 45 degrees of straight back.
bool IsNeighbour(const TSteeringController& c, const TVector3F& offset, float distanceSq) {
  const float near = 3 * c.Radius;
  const float far = 4 * c.Radius;
  if (distanceSq < near * near) return true;
  if (distanceSq > far * far) return false;
  TVector3F direction = offset;
  VecNormalize3(direction);
  return VecDot3(direction, c.Heading) > -0.707f;
}

// A unit vector away from the neighbours, near ones weighing more, or zero.
TVector3F SeparationForce(const TSteeringController& c, int32_t category) {
  const TModelList* list = CategoryModels(category);
  const TModel* m = c.SteeredModel;
  TVector3F f{};
  int32_t n = 0;
  for (int32_t i = 0; list && i < list->Count; ++i) {
    const TModel* o = list->Items[i];
    if (o == m) continue;
    const TVector3F v = VecSub3(o->Position, m->Position);
    const float distanceSq = VecLengthSq3(v);
    if (!IsNeighbour(c, v, distanceSq)) continue;
    // In double: -1 / 1e-40 overflows a float, and a neighbour on the same
    // spot (v zero) must add nothing rather than NaN.
    const double scale = -1.0 / std::max(distanceSq, 1e-40f);
    f = VecAdd3(f, {float(v.x * scale), float(v.y * scale), float(v.z * scale)});
    ++n;
  }
  if (n == 0) return f;
  f = VecDiv3(f, static_cast<float>(n));
  VecNormalize3(f);
  return f;
}

// A unit vector in the plane that turns slowly and smoothly away from the
// heading as the model moves and time passes.
TVector3F WanderForce(const TSteeringController& c) {
  const TVector3F& p = c.SteeredModel->Position;
  const float noise = Noise3(p.x, p.y, TheApplication->Time);
  const float turn = static_cast<float>(noise * (2 * std::numbers::pi));
  const float angle = turn * 0.25f + c.HeadingAngle;
  return {float(Cosine(angle)), float(Sine(angle)), 0};
}

// The outward normal of a wall walked from c to d.
TVector2F WallNormal(const TVector2F& c, const TVector2F& d) {
  TVector2F u = VecSub2(d, c);
  VecNormalize2(u);
  return {-u.y, u.x};
}

// Pushes out along the normal of the nearest wall any feeler crosses, by
// how far the feeler reaches past it. Obstacles are the category's models
// (the steered one included) read as rectangles xmin, ymin, xmax, ymax from
// the first four floats of their collision shapes.
TVector3F WallAvoidanceForce(const TSteeringController& c, int32_t category) {
  TVector3F f{};
  const TModelList* list = CategoryModels(category);
  if (!list) return f;
  const TModel* m = c.SteeredModel;
  const TVector2F origin = PlaneOf(m->Position);
  const float speed = VecLength2(PlaneOf(m->Velocity));
  constexpr float QuarterTurn = std::numbers::pi_v<float> / 4;
  const float left = c.HeadingAngle + QuarterTurn;
  const float right = c.HeadingAngle - QuarterTurn;
  // Only the front feeler grows with speed.
  const TVector2F feelers[3] = {
      VecAdd2(origin, VecScale2(VecScale2(PlaneOf(c.Heading), 0.75f), speed)),
      VecAdd2(origin, VecScale2({float(Cosine(left)), float(Sine(left))}, 0.75f)),
      VecAdd2(origin, VecScale2({float(Cosine(right)), float(Sine(right))}, 0.75f)),
  };
  float nearest = 100000;
  for (int32_t o = 0; o < list->Count; ++o) {
    TModel* obstacle = list->Items[o];
    UpdateCollisionShape(obstacle);
    const float* s = obstacle->Shape.Values;
    const float xmin = s[0], ymin = s[1], xmax = s[2], ymax = s[3];
    // Walked this way round, every wall's normal points outwards.
    const TVector2F walls[4][2] = {{{xmax, ymin}, {xmin, ymin}},
                                   {{xmin, ymax}, {xmax, ymax}},
                                   {{xmin, ymin}, {xmin, ymax}},
                                   {{xmax, ymax}, {xmax, ymin}}};
    for (const TVector2F& feeler : feelers) {
      int best = -1;
      TVector2F hit{};
      for (int w = 0; w < 4; ++w) {
        float distance = 0;
        TVector2F point{};
        if (SegmentsCross(origin, feeler, walls[w][0], walls[w][1], distance, point) &&
            distance < nearest) {
          nearest = distance;
          best = w;
          hit = point;
        }
      }
      if (best < 0) continue;
      const TVector2F normal = WallNormal(walls[best][0], walls[best][1]);
      const float depth = VecDistance2(feeler, hit);
      f = {normal.x * depth, normal.y * depth, 0};
    }
  }
  return f;
}

}  // namespace

void TSteeringBehaviour::DeclareProperties(TJPropertyList& list) {
  TJComponent::DeclareProperties(list);
  AddProperty(list, "BehaviourKind", OffsetOf(&BehaviourKind), pkByte);
  AddProperty(list, "TargetModel", OffsetOf(&TargetModel), pkComponentRef).Holds<TModel>();
  AddProperty(list, "Category", OffsetOf(&Category), pkInteger);
  AddProperty(list, "Weight", OffsetOf(&Weight), pkFloat).Default(1.0f);
  AddProperty(list, "Expression", OffsetOf(&Expression), pkExpressionCode);
  AddProperty(list, "Force", OffsetOf(&Force), pkVector3F).SetNotStored();
}

void TSteeringController::DeclareProperties(TJPropertyList& list) {
  TCommand::DeclareProperties(list);
  AddProperty(list, "Behaviours", OffsetOf(&Behaviours), pkComponentList).Holds<TSteeringBehaviour>();
  AddProperty(list, "Mass", OffsetOf(&Mass), pkFloat).Default(1.0f);
  AddProperty(list, "MaxSpeed", OffsetOf(&MaxSpeed), pkFloat);
  AddProperty(list, "MaxForce", OffsetOf(&MaxForce), pkFloat).Default(1.0f);
  AddProperty(list, "AlignRotation", OffsetOf(&AlignRotation), pkBoolean);
  AddProperty(list, "Radius", OffsetOf(&Radius), pkFloat);
}

void TSteeringController::Execute() {
  SteeredModel = ModelContext.CurrentModel;
  if (!SteeredModel) return;  // outside a model's lists there is nothing to steer
  Heading = SteeredModel->Velocity;
  VecNormalize3(Heading);
  HeadingAngle = float(ArcTangent2(Heading.y, Heading.x));
  TVector3F total{};
  for (int32_t i = 0; i < Behaviours->Count; ++i) {
    auto* behaviour = dynamic_cast<TSteeringBehaviour*>(Behaviours->Items[i]);
    if (!behaviour) continue;
    // Computed before the budget is looked at: the behaviour after the one
    // that fills it still runs (and so does its expression code).
    const TVector3F f = VecScale3(BehaviourForce(*behaviour), behaviour->Weight);
    if (!AccumulateForce(total, f)) break;
  }
  ApplySteeringForce(total);
}

bool TSteeringController::AccumulateForce(TVector3F& total, const TVector3F& f) const {
  const float left = MaxForce - VecLength3(total);
  if (!(left > 0)) return false;
  if (VecLength3(f) < left) {
    total = VecAdd3(total, f);
  } else {
    TVector3F unit = f;
    VecNormalize3(unit);
    total = VecAdd3(total, VecScale3(unit, left));
  }
  return true;
}

void TSteeringController::ApplySteeringForce(const TVector3F& force) const {
  TModel& m = *SteeredModel;
  const TVector3F acceleration = VecScale3(force, 1.0f / Mass);
  const TVector3F v = VecClampLength3(
      VecAdd3(m.Velocity, VecScale3(acceleration, TheApplication->DeltaTime)), MaxSpeed);
  m.Velocity = v;
  // The constants are 1.57 and 1/6.28 on purpose, not pi/2 and 1/(2 pi):
  // games were tuned with them (a model heading along +y faces about
  // 0.00013 turns rather than 0).
  if (AlignRotation) m.Rotation.z = (float(ArcTangent2(v.y, v.x)) - 1.57f) * 0.1592356687898089f;
}

TVector3F TSteeringController::BehaviourForce(TSteeringBehaviour& behaviour) const {
  const TModel* m = SteeredModel;
  switch (behaviour.BehaviourKind) {
    case bkSeek:
    case bkFlee: {
      const TModel* target = AsModel(behaviour.TargetModel);
      if (!target) return {};  // nothing to seek or flee
      return behaviour.BehaviourKind == bkSeek ? SteerTowards(*this, VecSub3(target->Position, m->Position))
                                               : SteerTowards(*this, VecSub3(m->Position, target->Position));
    }
    case bkSeparation:
      return SeparationForce(*this, behaviour.Category);
    case bkWander:
      return WanderForce(*this);
    case bkExpression:
      ExecuteCode(behaviour.Expression);
      return behaviour.Force;
    case bkWallAvoidance:
      return WallAvoidanceForce(*this, behaviour.Category);
    default:
      return {};
  }
}

bool SegmentsCross(const TVector2F& a, const TVector2F& b, const TVector2F& c, const TVector2F& d,
                   float& distance, TVector2F& point) {
  const float bottom = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
  if (bottom == 0) return false;
  const float r = ((a.y - c.y) * (d.x - c.x) - (a.x - c.x) * (d.y - c.y)) / bottom;
  const float s = ((a.y - c.y) * (b.x - a.x) - (a.x - c.x) * (b.y - a.y)) / bottom;
  if (!(r > 0 && r < 1 && s > 0 && s < 1)) return false;
  distance = r * VecDistance2(a, b);
  point = VecAdd2(a, VecScale2(VecSub2(b, a), r));
  return true;
}

}  // namespace vanu
