// Steering: autonomous movement for models. A controller placed in a
// model's per-frame list combines the forces of its behaviours, in priority
// order, into one force limited by a shared budget, turns it into an
// acceleration and updates the model's Velocity (moving the model is left
// to the model update). Seek, flee and separation work in three dimensions;
// wander and wall avoidance in the XY plane.
#pragma once

#include <cstdint>

#include "core/command.h"
#include "core/component.h"
#include "core/enumeration.h"
#include "models/model.h"

namespace vanu {

// A steering behaviour's BehaviourKind.
#define VANU_BEHAVIOUR_KINDS(X)                                                     \
  X(bkSeek, 0, "Seek", "steer towards `TargetModel`")                               \
  X(bkSeparation, 1, "Separation", "keep away from nearby models of `Category`")    \
  X(bkWander, 2, "Wander", "drift about at random")                                 \
  X(bkFlee, 3, "Flee", "steer away from `TargetModel`")                             \
  X(bkExpression, 4, "ExpressionForce", "the force `Expression` leaves in `Force`") \
  X(bkWallAvoidance, 5, "WallAvoidance", "steer clear of models of `Category`")
VANU_ENUMERATION(TBehaviourKind, BehaviourKindValues, VANU_BEHAVIOUR_KINDS);

// One behaviour; the controller reads it. Kinds above 5 give no force.
class TSteeringBehaviour : public TJComponent {
 public:
  uint8_t BehaviourKind = bkSeek;
  TJComponent* TargetModel = nullptr;  // seek and flee; no TModel here: no force
  int32_t Category = 0;                // neighbours (separation) or obstacles (walls)
  float Weight = 0;                    // multiplies the force
  TJComponentList* Expression = nullptr;  // kind 4: code that leaves its force in Force
  TVector3F Force{};

  void DeclareProperties(TJPropertyList& list) override;
};

// One steering step for CurrentModel each time it is executed; nothing
// outside a model's lists.
class TSteeringController : public TCommand {
 public:
  static constexpr bool NeedsRunningGame = true;  // steers the current model on the game's clock
  TJComponentList* Behaviours = nullptr;  // in priority order; other components are ignored
  float Mass = 0;           // acceleration = force / Mass
  float MaxSpeed = 0;       // limit on the velocity and on seek and flee's desired velocity
  float MaxForce = 0;       // budget shared by all behaviours of one step
  uint8_t AlignRotation = 0;  // boolean: Rotation.z follows the velocity
  float Radius = 0;         // the model's size for the neighbour test

  // Set at the start of every step.
  TModel* SteeredModel = nullptr;
  TVector3F Heading{};      // the model's velocity normalised; zero when it stands
  float HeadingAngle = 0;   // radians, atan2(Heading.y, Heading.x)

  void DeclareProperties(TJPropertyList& list) override;
  void Execute() override;

  // Adds f to total within what is left of MaxForce (f is cut to the
  // remaining length when it is longer). Returns false, adding nothing,
  // when the budget was already used up.
  bool AccumulateForce(TVector3F& total, const TVector3F& f) const;
  // Velocity += force / Mass * DeltaTime, limited to MaxSpeed; then the
  // facing when AlignRotation is set.
  void ApplySteeringForce(const TVector3F& force) const;
  // The unweighted force of one behaviour for SteeredModel.
  TVector3F BehaviourForce(TSteeringBehaviour& behaviour) const;
};

// Whether the segment a→b crosses c→d strictly inside both (touching at an
// end point, or running along, does not count). On a crossing, `distance`
// is how far along a→b it lies and `point` where.
bool SegmentsCross(const TVector2F& a, const TVector2F& b, const TVector2F& c, const TVector2F& d,
                   float& distance, TVector2F& point);

}  // namespace vanu
