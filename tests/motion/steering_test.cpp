/*
 * Tests the steering controller, which sums weighted behaviour forces for the model it runs on and
 * turns them into a change of velocity. The fixture builds one controller and spawns a model for
 * it to steer. A test either runs a whole step through Execute with that model set as the current
 * model, or fills the controller's heading fields by hand and asks BehaviourForce for one
 * behaviour. Table-driven cases trace worked numbers for seek, flee, separation, wander, wall
 * avoidance, the force budget, rotation alignment and bad input.
 */
#include "motion/steering.h"

#include <gmock/gmock.h>

#include <cmath>
#include <string>
#include <vector>

#include "expr/expr_init.h"
#include "expr/instructions.h"
#include "expr/variables.h"
#include "motion/steering_init.h"
#include "tests/models/models_fixture.h"
#include "models/live_models.h"

namespace vanu::test {
namespace {

// Category shared by obstacle templates and by the behaviours that look for them.
constexpr uint8_t ObstacleCategory = 3;

class SteeringTest : public ModelsTest {
 protected:
  // Expressions and steering are set up before any controller or behaviour is made. MaxSpeed is
  // raised from its default of 0, which the last seek case shows would cut every desired velocity
  // to zero. The 0.1 s step scales each force into the velocity change the cases expect.
  SteeringTest() {
    InitExpressions();
    InitSteering();
    Controller = MakeAs<TSteeringController>(94, App->OnBegin);
    Controller->MaxSpeed = 10;
    Steered = Spawn(AddTemplate());
    App->DeltaTime = 0.1f;
  }
  // Each behaviour is appended to the controller's Behaviours list, so the order of calls is the
  // order the budget test relies on.
  TSteeringBehaviour* AddBehaviour(uint8_t kind) {
    auto* behaviour = MakeAs<TSteeringBehaviour>(95, Controller->Behaviours);
    behaviour->BehaviourKind = kind;
    return behaviour;
  }
  // One steering step as the steered model's per-frame list runs it.
  void Steer() {
    // Execute finds its model through ModelContext.CurrentModel. Clearing it afterwards leaves
    // later direct calls without a model, which the bad-input test relies on.
    ModelContext.CurrentModel = Steered;
    Controller->Execute();
    ModelContext.CurrentModel = nullptr;
  }
  // The force of one behaviour for the steered model heading along its
  // velocity.
  TVector3F ForceOf(TSteeringBehaviour* behaviour) {
    // Sets by hand what Execute would derive, so that BehaviourForce can be tested alone: the
    // steered model, the heading as the unit velocity, and the heading angle in radians from
    // atan2. For velocity (0, 3, 0) the heading is (0, 1, 0) and the angle is pi/2.
    Controller->SteeredModel = Steered;
    Controller->Heading = Steered->Velocity;
    VecNormalize3(Controller->Heading);
    Controller->HeadingAngle = std::atan2(Controller->Heading.y, Controller->Heading.x);
    return Controller->BehaviourForce(*behaviour);
  }
  // A live model of the obstacle category, a Rect2D of the given size.
  TModel* Obstacle(TVector3F position, float width = 1, float height = 1) {
    // A template of ObstacleCategory lets behaviours whose Category is set to it find the model.
    // CollisionSize holds width and height, with its other two fields zero.
    TModel* model = AddTemplate(ObstacleCategory);
    model->Position = position;
    model->CollisionSize = {width, height, 0, 0};
    return Spawn(model);
  }

  TSteeringController* Controller = nullptr;
  TModel* Steered = nullptr;
};

// Compares all three components with float tolerance and tags each failure with the case name.
void ExpectVector(const TVector3F& actual, const TVector3F& expected, const std::string& what) {
  EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
  EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
  EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
}

TEST_F(SteeringTest, ClassesDeclareTheirPropertiesAndDefaults) {
  auto names = [](TJComponent* c) {
    std::vector<std::string> out;
    TJPropertyList& props = GetProperties(c);
    for (int32_t i = 0; i < props.Count; ++i) out.push_back(props.Get(i)->Name);
    return out;
  };
  // Properties are expected in exactly this order, RefId first.
  EXPECT_THAT(names(Controller), testing::ElementsAre("RefId", "Behaviours", "Mass", "MaxSpeed", "MaxForce",
                                                      "AlignRotation", "Radius"));
  TSteeringBehaviour* behaviour = AddBehaviour(bkSeek);
  EXPECT_THAT(names(behaviour), testing::ElementsAre("RefId", "BehaviourKind", "TargetModel", "Category",
                                                     "Weight", "Expression", "Force"));
  // A fresh controller shows the defaults, because the fixture's controller has MaxSpeed raised to
  // 10.
  auto* fresh = MakeAs<TSteeringController>(94, App->OnBegin);
  EXPECT_EQ(fresh->Mass, 1.0f);
  EXPECT_EQ(fresh->MaxForce, 1.0f);
  EXPECT_EQ(fresh->MaxSpeed, 0.0f);
  EXPECT_EQ(behaviour->Weight, 1.0f);
  EXPECT_TRUE(PropertyNamed(behaviour, "Force")->NotStored);
}

TEST_F(SteeringTest, SeekAndFleeSteerWithinTheForceBudget) {
  struct Case {
    uint8_t Kind;
    float Weight, MaxForce, MaxSpeed;
    TVector3F ExpectedVelocity;
  };
  // The model rests at the origin; the target is at (3, 4, 0); steps of 0.1 s.
  const Case cases[] = {
      {bkSeek, 1, 1, 10, {0.06f, 0.08f, 0}},     // |f| 5 cut to the budget 1
      {bkFlee, 1, 1, 10, {-0.06f, -0.08f, 0}},
      {bkSeek, 0.5f, 10, 10, {0.15f, 0.2f, 0}},  // weighted, within the budget
      {bkSeek, 1, 10, 2, {0.12f, 0.16f, 0}},     // desired velocity limited to 2: (1.2, 1.6)
      {bkSeek, 1, 1, 0, {0, 0, 0}},              // MaxSpeed 0: cut to zero length
  };
  // The target only needs a position, which seek and flee read through TargetModel.
  TModel* target = AddTemplate();
  target->Position = {3, 4, 0};
  for (const Case& c : cases) {
    // Each case starts from rest with a new behaviour that is destroyed at the end, so only one
    // behaviour acts per case. First case: the desired velocity (3, 4) minus rest gives a force of
    // length 5. It is cut to MaxForce 1 as (0.6, 0.8), and with Mass 1 and 0.1 s this gives (0.06,
    // 0.08).
    Steered->Velocity = {};
    TSteeringBehaviour* behaviour = AddBehaviour(c.Kind);
    behaviour->TargetModel = target;
    behaviour->Weight = c.Weight;
    Controller->MaxForce = c.MaxForce;
    Controller->MaxSpeed = c.MaxSpeed;
    Steer();
    ExpectVector(Steered->Velocity, c.ExpectedVelocity, "kind " + std::to_string(c.Kind));
    DestroyComponent(behaviour);
  }
}

TEST_F(SteeringTest, TheBehaviourAfterTheBudgetIsFullStillRunsAndIsDropped) {
  // A variable component serves as a run counter, reached through a property reference to its
  // Value.
  auto* counter = MakeAs<TDefineVariable>(73, App->Content);
  TJPropertyRef value{counter, const_cast<TJProperty*>(PropertyNamed(counter, "Value")), 0};
  // Force behaviours of kind 4 whose code counts its runs.
  auto countingBehaviour = [&](float forceX) {
    // Each behaviour's expression reads Value, combines it with the constant 1 and assigns the
    // result back, so three runs leave the counter at 3. The behaviour's Force is set before it
    // runs.
    TSteeringBehaviour* behaviour = AddBehaviour(bkExpression);
    behaviour->Force = {forceX, 0, 0};
    TJComponentList* code = behaviour->Expression;
    MakeAs<TExpPropPtr>(71, code)->Target = value;
    MakeAs<TExpPropValue4>(69, code)->Source = value;
    MakeAs<TExpConstantFloat>(65, code)->Constant = 1;
    MakeAs<TExpOpBinaryFloat>(67, code)->Operation = 0;
    Make(83, code);  // assign
    Make(79, code);  // return
  };
  countingBehaviour(0.8f);
  countingBehaviour(0.8f);  // cut to 0.2
  countingBehaviour(0.5f);  // computed, then dropped: the budget is used up
  countingBehaviour(0.5f);  // not computed
  // With MaxForce 1, the first two forces fill the budget as 0.8 plus 0.2. The third is computed
  // and then dropped, and the fourth is skipped. The counter reads 3, and the total (1, 0, 0)
  // times 0.1 s gives velocity (0.1, 0, 0).
  Steer();
  EXPECT_EQ(counter->Value, 3.0f);
  ExpectVector(Steered->Velocity, {0.1f, 0, 0}, "velocity");

  TVector3F total{0.8f, 0, 0};
  // The cut goes by the remaining length, not per component. With 0.8 used, 0.2 is left, so the
  // added (0, 0.8, 0) shrinks to (0, 0.2, 0); the call is expected to report true.
  EXPECT_TRUE(Controller->AccumulateForce(total, {0, 0.8f, 0}));
  ExpectVector(total, {0.8f, 0.2f, 0}, "cut to what is left");
}

TEST_F(SteeringTest, SeparationCountsNeighboursAroundAndAheadButNotFarBehind) {
  struct Case {
    const char* Name;
    TVector3F Neighbour;
    TVector3F ExpectedForce;
  };
  // The model at the origin heads along +x with Radius 1.
  const Case cases[] = {
      {"behind at 3.5 radii", {-3.5f, 0, 0}, {0, 0, 0}},
      {"behind at 2.5 radii", {-2.5f, 0, 0}, {1, 0, 0}},
      {"ahead at 3.5 radii", {3.5f, 0, 0}, {-1, 0, 0}},
      {"beside at 3.5 radii", {0, 3.5f, 0}, {0, -1, 0}},
      {"ahead at 4.5 radii", {4.5f, 0, 0}, {0, 0, 0}},
      {"on the same spot", {0, 0, 0}, {0, 0, 0}},
  };
  // With Radius 1, the cases put the reach between 3.5 and 4.5 radii ahead and beside, and between
  // 2.5 and 3.5 radii behind. A neighbour on the same spot gives no force. Each single neighbour
  // yields a unit push away from it, whatever its distance.
  Controller->Radius = 1;
  Steered->Velocity = {1, 0, 0};
  TSteeringBehaviour* behaviour = AddBehaviour(bkSeparation);
  behaviour->Category = ObstacleCategory;
  for (const Case& c : cases) {
    TModel* neighbour = Obstacle(c.Neighbour);
    ExpectVector(ForceOf(behaviour), c.ExpectedForce, c.Name);
    // The neighbour is removed and a zero-time step is taken before the next case places its own
    // neighbour.
    RemoveModel(*ModelContext.Models, neighbour);
    Step(0);
  }
  // Near neighbours weigh more: one at 1 and one at 2 on opposite sides.
  Obstacle({1, 0, 0});
  Obstacle({-2, 0, 0});
  ExpectVector(ForceOf(behaviour), {-1, 0, 0}, "nearer wins");
}

TEST_F(SteeringTest, WanderTurnsAwayFromTheHeadingByTheNoise) {
  TSteeringBehaviour* behaviour = AddBehaviour(bkWander);
  // On a lattice point the noise is 0: straight along the heading.
  Steered->Position = {1, 2, 0};
  Steered->Velocity = {0, 3, 0};
  App->Time = 3;
  const TVector3F f = ForceOf(behaviour);
  EXPECT_NEAR(f.x, 0, 1e-7);
  EXPECT_FLOAT_EQ(f.y, 1);
  // Off the lattice the force keeps unit length in the xy plane but turns, so its x differs from
  // the straight case.
  Steered->Position = {1.3f, 2.6f, 0};
  const TVector3F turned = ForceOf(behaviour);
  EXPECT_FLOAT_EQ(turned.x * turned.x + turned.y * turned.y, 1);
  EXPECT_NE(turned.x, f.x);
  EXPECT_EQ(turned.z, 0);
}

TEST_F(SteeringTest, SegmentsCrossOnlyStrictlyInsideBoth) {
  struct Case {
    const char* Name;
    TVector2F C, D;
    bool Cross;
  };
  // Against the segment (0, 0) to (2, 0).
  const Case cases[] = {
      {"across", {1, -1}, {1, 1}, true},
      {"touching its end", {2, -1}, {2, 1}, false},
      {"ending on it", {1, 0}, {1, 1}, false},
      {"along it", {0.5f, 0}, {1.5f, 0}, false},
      {"parallel", {0, 1}, {2, 1}, false},
      {"beyond it", {3, -1}, {3, 1}, false},
  };
  for (const Case& c : cases) {
    // Preset to -1 so a crossing case shows the value was written. For the crossing at (1, 0) it
    // is 1 along the first segment.
    float distance = -1;
    TVector2F point{};
    EXPECT_EQ(SegmentsCross({0, 0}, {2, 0}, c.C, c.D, distance, point), c.Cross) << c.Name;
    if (c.Cross) {
      EXPECT_FLOAT_EQ(distance, 1) << c.Name;
      EXPECT_FLOAT_EQ(point.x, 1) << c.Name;
    }
  }
}

TEST_F(SteeringTest, WallAvoidancePushesOutOfTheNearestWallAFeelerCrosses) {
  struct Case {
    const char* Name;
    std::vector<std::pair<TVector3F, TVector2F>> Obstacles;  // centre, width and height
    TVector3F ExpectedForce;
  };
  // The model at the origin moves along +x at speed 2: its front feeler
  // reaches (1.5, 0), the side feelers (0.53, ±0.53).
  const Case cases[] = {
      {"none", {}, {0, 0, 0}},
      {"front feeler 0.7 past a left wall", {{{1.3f, 0, 0}, {1, 0.6f}}}, {-0.7f, 0, 0}},
      {"the nearer listed last", {{{1.3f, 0, 0}, {1, 0.6f}}, {{0.7f, 0, 0}, {0.2f, 0.6f}}}, {-0.9f, 0, 0}},
      {"the nearer listed first", {{{0.7f, 0, 0}, {0.2f, 0.6f}}, {{1.3f, 0, 0}, {1, 0.6f}}}, {-0.9f, 0, 0}},
      {"only touching end points", {{{1.5f, 0.5f, 0}, {1, 1}}}, {0, 0, 0}},
      {"left feeler through a floor", {{{0.4f, 0.7f, 0}, {0.4f, 0.4f}}}, {0, -(0.75f - 0.5f * std::sqrt(2.0f)) , 0}},
  };
  // Speed 2 along +x puts the front feeler's tip at 1.5. A box centred at 1.3 with width 1 has its
  // left wall at x 0.8; the feeler crosses it at distance 0.8 and overshoots by 0.7, giving (-0.7,
  // 0, 0). A box at 0.7 with width 0.2 has its wall at 0.6, an overshoot of 0.9, and it wins in
  // either order. In the last case the left feeler, of length 0.75, meets the bottom edge y 0.5 at
  // distance 0.5√2 and is pushed along -y by the remainder.
  Steered->Velocity = {2, 0, 0};
  TSteeringBehaviour* behaviour = AddBehaviour(bkWallAvoidance);
  behaviour->Category = ObstacleCategory;
  for (const Case& c : cases) {
    for (const auto& [centre, size] : c.Obstacles) Obstacle(centre, size.x, size.y);
    App->Time += 1;  // fresh collision shapes
    const TVector3F f = ForceOf(behaviour);
    EXPECT_NEAR(f.x, c.ExpectedForce.x, 1e-6) << c.Name;
    EXPECT_NEAR(f.y, c.ExpectedForce.y, 1e-6) << c.Name;
    EXPECT_EQ(f.z, 0) << c.Name;
    // Removing all models removes the steered one too, so a fresh model is spawned and set moving
    // for the next case.
    RemoveAllModels(*ModelContext.Models);
    Step(0);
    Steered = Spawn(AddTemplate());
    Steered->Velocity = {2, 0, 0};
  }
}

TEST_F(SteeringTest, AlignRotationFacesTheVelocityWithTheRoundedConstants) {
  struct Case {
    TVector3F Velocity;
    float ExpectedTurns;
  };
  const Case cases[] = {
      {{0, 1, 0}, (1.5707964f - 1.57f) * 0.1592356687898089f},  // about 0.00013, not 0
      {{1, 0, 0}, -1.57f * 0.1592356687898089f},
  };
  // With AlignRotation set, each step writes Rotation.z as the heading angle minus 1.57, times
  // 0.1592356687898089. A heading along +y has atan2 1.5707964, giving about 0.00013 rather than
  // 0. A heading along +x gives -1.57 times the factor.
  Controller->AlignRotation = 255;
  for (const Case& c : cases) {
    Steered->Velocity = c.Velocity;
    Steer();
    EXPECT_FLOAT_EQ(Steered->Rotation.z, c.ExpectedTurns);
  }
}

// Bad input ------------------------------------------------------------------

TEST_F(SteeringTest, MissingTargetsUnknownKindsAndNoModelGiveNoForce) {
  // None of these is expected to give a force: a seek with no target, a flee whose target is the
  // controller, kind 9, and separation and wall avoidance with categories -5 and 1000.
  AddBehaviour(bkSeek);
  AddBehaviour(bkFlee)->TargetModel = Controller;  // not a model
  AddBehaviour(9);
  AddBehaviour(bkSeparation)->Category = -5;
  AddBehaviour(bkWallAvoidance)->Category = 1000;
  Make(14, Controller->Behaviours);  // not a behaviour: ignored
  // Velocity (1, 2, 0) has length about 2.24, under MaxSpeed 10, so an unchanged velocity shows
  // the total force was zero.
  Steered->Velocity = {1, 2, 0};
  Steer();
  ExpectVector(Steered->Velocity, {1, 2, 0}, "velocity");
  // With no current model, Execute is expected to leave SteeredModel null, even right after a
  // Steer.
  Controller->Execute();  // outside a model's lists
  EXPECT_EQ(Controller->SteeredModel, nullptr);
}

}  // namespace
}  // namespace vanu::test
