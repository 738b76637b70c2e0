/*
 * Tests the animators on top of ModelsTest. TAnimatorSimple ramps one float, chosen by a
 * TJPropertyRef (here x of a template's Position), from FromValue to ToValue over Duration;
 * TAnimatorGroup advances the members of its Animators list. Animators are started by Start, by a
 * TStartAnimator command or by AutoStart, and then advanced with Advance, or with Update, which
 * takes App->DeltaTime. The target is read after each step. The expected values show that the step
 * which crosses Duration still writes its value before the animator stops.
 */
#include "motion/animator.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "motion/animators_init.h"
#include "tests/models/models_fixture.h"

namespace vanu::test {
namespace {

using testing::ElementsAreArray;

// Animators ramping element 0 (x) of a model's Position.
class AnimatorTest : public ModelsTest {
 protected:
  // Registers the animator classes before making the template whose Position gets ramped.
  AnimatorTest() {
    InitAnimators();
    Target = AddTemplate();
  }
  TJPropertyRef PositionX() {
    // Index 0 picks x out of the Position vector.
    return {Target, const_cast<TJProperty*>(PropertyNamed(Target, "Position")), 0};
  }
  // 0 to 10 over Duration 1 unless changed.
  TAnimatorSimple* Ramp(TJComponentList* list = nullptr) {
    auto* ramp = MakeAs<TAnimatorSimple>(38, list ? list : App->OnUpdate);
    ramp->Target = PositionX();
    ramp->Duration = 1;
    ramp->ToValue = 10;
    return ramp;
  }
  // Starts the animator through a TStartAnimator.
  void StartByCommand(TJComponent* animator) {
    auto* start = MakeAs<TStartAnimator>(40, App->OnBegin);
    start->Animator = animator;
    start->Execute();
  }
  // The target after each of `steps` advances of dt.
  std::vector<float> Run(TAnimatorBase* animator, int steps, float dt) {
    std::vector<float> values;
    for (int i = 0; i < steps; ++i) {
      // Advance takes dt directly; App->DeltaTime plays no part here.
      animator->Advance(dt);
      values.push_back(Target->Position.x);
    }
    return values;
  }

  TModel* Target = nullptr;
};

TEST_F(AnimatorTest, ClassesDeclareTheirPropertiesInStreamOrder) {
  auto names = [](TJComponent* c) {
    std::vector<std::string> out;
    TJPropertyList& props = GetProperties(c);
    for (int32_t i = 0; i < props.Count; ++i) out.push_back(props.Get(i)->Name);
    return out;
  };
  EXPECT_THAT(names(Ramp()), testing::ElementsAre("RefId", "Duration", "StartDelay", "AutoStart", "Target",
                                                  "FromValue", "FromMode", "ToValue", "Smooth",
                                                  "PingPong", "Repeats"));
  EXPECT_THAT(names(Make(37, App->OnUpdate)),
              testing::ElementsAre("RefId", "Duration", "StartDelay", "AutoStart", "Animators", "OnStop"));
  EXPECT_THAT(names(Make(40, App->OnUpdate)), testing::ElementsAre("RefId", "Animator"));
}

TEST_F(AnimatorTest, RampsLinearlyOrSmoothlyAndAppliesTheValueOfTheStoppingStep) {
  struct Case {
    bool Smooth;
    std::vector<float> Expected;
  };
  const Case cases[] = {
      {false, {2.5f, 5, 7.5f, 10, 12.5f}},
      {true, {1.5625f, 5, 8.4375f, 10, 10}},
  };
  for (const Case& c : cases) {
    TAnimatorSimple* ramp = Ramp();
    ramp->Smooth = c.Smooth ? 255 : 0;
    Target->Position.x = 99;
    StartByCommand(ramp);
    // Starting writes FromValue (0) at once, replacing the 99.
    EXPECT_EQ(Target->Position.x, 0.0f);
    std::vector<float> values;
    App->DeltaTime = 0.25f;
    for (int i = 0; i < 5; ++i) {
      ramp->Update();  // advances by the application's DeltaTime
      values.push_back(Target->Position.x);
    }
    EXPECT_THAT(values, ElementsAreArray(c.Expected)) << "smooth " << c.Smooth;
    EXPECT_FALSE(ramp->Running);
    EXPECT_TRUE(ramp->Finished);
  }
}

TEST_F(AnimatorTest, StartDelayHoldsTheStartValue) {
  TAnimatorSimple* ramp = Ramp();
  // The times 0.25 and 0.5 lie inside the 0.5 s delay and hold 1. After that, 0.25 s of ramp gives
  // 1 + 9·0.25 = 3.25, and 0.5 s gives 5.5.
  ramp->StartDelay = 0.5f;
  ramp->FromValue = 1;
  StartByCommand(ramp);
  EXPECT_THAT(Run(ramp, 4, 0.25f), ElementsAreArray({1.0f, 1.0f, 3.25f, 5.5f}));
}

TEST_F(AnimatorTest, RepeatsAndPingPongCountCycles) {
  struct Case {
    int32_t Repeats;
    bool PingPong;
    std::vector<float> Expected;  // after each step of 0.5 s
    bool RunningAfter;
  };
  // At 0.5 s per step, a single cycle ends on the step past 1 s, at 15, while a repeat starts
  // again from 0. Ping-pong holds 10 for one step, runs back to 0 and stops on -5. With Repeats -1
  // the animator never stops.
  const Case cases[] = {
      {0, false, {5, 10, 15, 15, 15}, false},
      {1, false, {5, 10, 0, 5, 10, 15, 15}, false},
      {0, true, {5, 10, 10, 5, 0, -5, -5}, false},
      {1, true, {5, 10, 10, 5, 0, 0, 5, 10, 10, 5, 0, -5}, false},
      {-1, false, {5, 10, 0, 5, 10, 0, 5, 10, 0, 5, 10, 0}, true},
      {-1, true, {5, 10, 10, 5, 0, 0, 5, 10, 10, 5, 0, 0}, true},
  };
  for (const Case& c : cases) {
    TAnimatorSimple* ramp = Ramp();
    ramp->Repeats = c.Repeats;
    ramp->PingPong = c.PingPong ? 255 : 0;
    ramp->Start();
    EXPECT_THAT(Run(ramp, static_cast<int>(c.Expected.size()), 0.5f), ElementsAreArray(c.Expected))
        << "repeats " << c.Repeats << ", ping-pong " << c.PingPong;
    EXPECT_EQ(ramp->Running, c.RunningAfter);
  }
}

TEST_F(AnimatorTest, FromModeOnePicksUpTheTargetsValueAtStart) {
  TAnimatorSimple* ramp = Ramp();
  // FromMode 1 ignores FromValue and starts from the target's 4, so half the duration gives 4 +
  // 6·0.5 = 7.
  ramp->FromMode = 1;
  ramp->FromValue = -50;
  Target->Position.x = 4;
  ramp->Start();
  EXPECT_EQ(Target->Position.x, 4.0f);
  EXPECT_THAT(Run(ramp, 1, 0.5f), ElementsAreArray({7.0f}));
}

TEST_F(AnimatorTest, AutoStartStartsOnceAndAFinishedAnimatorStaysFinished) {
  TAnimatorSimple* ramp = Ramp();
  ramp->AutoStart = 255;
  ramp->FromValue = 2;
  ramp->Duration = 0.5f;
  // AutoStart starts the animator on the first Advance without spending that dt. Later 0.25 s
  // steps over Duration 0.5 give 6, 10, the overshoot 14, and then nothing more.
  EXPECT_THAT(Run(ramp, 1, 0.25f), ElementsAreArray({2.0f}));  // started: no time passed
  EXPECT_TRUE(ramp->Running);
  EXPECT_THAT(Run(ramp, 4, 0.25f), ElementsAreArray({6.0f, 10.0f, 14.0f, 14.0f}));
  EXPECT_TRUE(ramp->Finished);
  // A finished animator started by command starts again from FromValue.
  StartByCommand(ramp);
  EXPECT_TRUE(ramp->Running);
  EXPECT_EQ(Target->Position.x, 2.0f);
}

TEST_F(AnimatorTest, GroupWithoutDurationStopsWhenItsLastMemberFinishes) {
  auto* group = MakeAs<TAnimatorGroup>(37, App->OnUpdate);
  TAnimatorSimple* shortRamp = Ramp(group->Animators);
  shortRamp->Duration = 0.5f;
  // The short ramp has no target, so only the long ramp moves x.
  shortRamp->Target = {};
  Ramp(group->Animators);
  Make(14, group->Animators);  // not an animator: ignored
  AddRecord(group->OnStop, 1);
  StartByCommand(group);
  // The group runs until its longer member stops at 12.5, then runs OnStop once.
  EXPECT_THAT(Run(group, 5, 0.25f), ElementsAreArray({2.5f, 5.0f, 7.5f, 10.0f, 12.5f}));
  EXPECT_TRUE(shortRamp->Finished);
  EXPECT_FALSE(group->Running);
  EXPECT_EQ(RecordedTags(), std::vector<int32_t>{1});

  auto* empty = MakeAs<TAnimatorGroup>(37, App->OnUpdate);
  // With no members nothing ever finishes, so the empty group keeps running.
  empty->Start();
  Run(empty, 10, 1);
  EXPECT_TRUE(empty->Running);
}

TEST_F(AnimatorTest, GroupWithDurationStopsItsMembers) {
  auto* group = MakeAs<TAnimatorGroup>(37, App->OnUpdate);
  group->Duration = 0.6f;
  TAnimatorSimple* ramp = Ramp(group->Animators);
  ramp->Repeats = -1;
  AddRecord(group->OnStop, 1);
  group->Start();
  // The step that passes the group's 0.6 s does not advance the repeating member: x stays at 5 and
  // the member is stopped.
  EXPECT_THAT(Run(group, 4, 0.25f), ElementsAreArray({2.5f, 5.0f, 5.0f, 5.0f}));
  EXPECT_TRUE(ramp->Finished);
  EXPECT_EQ(RecordedTags(), std::vector<int32_t>{1});
}

// Bad input ------------------------------------------------------------------

TEST_F(AnimatorTest, DurationZeroHoldsTheEndValueAndNeverStops) {
  TAnimatorSimple* ramp = Ramp();
  ramp->Duration = 0;
  ramp->Smooth = 255;
  ramp->Start();
  // With Duration 0 the value is ToValue from the first step on, and the animator stays running.
  EXPECT_THAT(Run(ramp, 3, 0.25f), ElementsAreArray({10.0f, 10.0f, 10.0f}));
  EXPECT_TRUE(ramp->Running);
}

TEST_F(AnimatorTest, TargetsThatNameNoFloatAreLeftAlone) {
  TJComponent* holder = Make(AllKindsId, App->Content);
  auto reference = [holder](const char* name, int32_t index) {
    return TJPropertyRef{holder, const_cast<TJProperty*>(PropertyNamed(holder, name)), index};
  };
  const TJPropertyRef targets[] = {
      {},                          // unset
      {holder, nullptr, 0},        // no property
      reference("Float", 1),       // past a float
      reference("Vector", 3),      // past a vector
      reference("List", 0),        // a list holds no float
      reference("Float", -1),
  };
  // Each target is unset, names no property, points past a float or vector, names a list or has a
  // negative index. None of them gets a TargetAddress.
  for (const TJPropertyRef& target : targets) {
    TAnimatorSimple* ramp = Ramp();
    ramp->Target = target;
    ramp->FromMode = 1;
    ramp->Start();
    Run(ramp, 2, 0.25f);
    EXPECT_EQ(ramp->TargetAddress, nullptr);
  }
  auto* start = MakeAs<TStartAnimator>(40, App->OnBegin);
  start->Execute();  // no animator
  start->Animator = Target;  // not an animator
  start->Execute();
  // Neither the missing Animator nor the wrong one moved the target.
  EXPECT_EQ(Target->Position.x, 0.0f);
}

}  // namespace
}  // namespace vanu::test
