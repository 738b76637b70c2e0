#include "render/particles.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "math/random.h"
#include "models/meshes_init.h"
#include "render/render_init.h"
#include "support/gl_recorder.h"
#include "tests/expr/code_builder.h"
#include "tests/models/models_fixture.h"

namespace vanu::test {
namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

class ParticlesTest : public ModelsTest {
 protected:
  ParticlesTest() {
    InitExpressions();
    InitMeshes();
    InitRender();
    RandomSeed = 0;
    System = NewSystem(App->OnRender);
  }

  // A system that emits one long-lived, motionless particle per update of
  // 0.125 s once its rate is 8.
  static TRenderParticles* NewSystem(TJComponentList* list) {
    auto* system = MakeAs<TRenderParticles>(static_cast<int>(TClassId::RenderParticles), list);
    system->Lifetime = 100;
    return system;
  }
  // Updates the system as its render list does, with DeltaTime dt.
  void Advance(float dt, int times = 1) {
    App->DeltaTime = dt;
    for (int i = 0; i < times; ++i) System->Update();
  }
  int Count() const { return static_cast<int>(System->Particles.size()); }
  // A particle at (x, y) moving at (vx, vy), white and opaque; its width is
  // its tag.
  static TParticle Particle(float life, float tag = 1, float x = 0, float y = 0, float vx = 0, float vy = 0) {
    return TParticle{life, x, y, vx, vy, tag, 1, {1, 1, 1, 1}};
  }

  TRenderParticles* System = nullptr;
};

TEST_F(ParticlesTest, EmissionCarriesTheFractionOverAndTheCapHolds) {
  struct Case {
    float Rate;
    std::vector<float> Steps;
    std::vector<int> Emitted;
    float Left;  // seconds in the accumulator at the end
  };
  const Case cases[] = {
      {10, {0.04f, 0.04f, 0.04f}, {0, 0, 1}, 0.02f},
      {4, {0.125f, 0.125f, 0.375f}, {0, 1, 1}, 0.125f},
      // Nothing due: the time gathers and nothing is subtracted.
      {0, {0.1f, 0.1f}, {0, 0}, 0.2f},
      {-5, {0.1f}, {0}, 0.1f},
      {NaN, {0.1f}, {0}, 0.1f},
      // 16,000 due: the cap keeps 10,000, the rest are lost, and the time
      // for all of them is spent.
      {1e6f, {0.016f, 0.016f}, {10000, 0}, 0},
      {3.4e38f, {0.1f}, {10000}, 0},
      {Inf, {0.1f, 0.1f}, {10000, 0}, 0},
  };
  for (const Case& c : cases) {
    System->Particles.clear();
    System->Accumulator = 0;
    System->EmissionRate = c.Rate;
    std::vector<int> emitted;
    for (float dt : c.Steps) {
      const int before = Count();
      Advance(dt);
      emitted.push_back(Count() - before);
    }
    EXPECT_EQ(emitted, c.Emitted) << "rate " << c.Rate;
    EXPECT_NEAR(System->Accumulator, c.Left, 1e-6) << "rate " << c.Rate;
    EXPECT_LE(System->Particles.capacity(), size_t(MaxParticles));
  }
}

TEST_F(ParticlesTest, EmissionRunsFromDelayForDuration) {
  struct Case {
    float Delay, Duration;
    int First, Last;  // updates of 0.125 s (1-based) that emit; none when Last < First
  };
  const Case cases[] = {
      {1, 2, 9, 23},  // running time 1.125 to 2.875: after 1 s, before 3 s
      {0, 0, 1, 40},  // from the start, for ever
      {-1, 2, 1, 7},
      {0, -1, 1, 0},
      {NaN, 0, 1, 0},
      {0, NaN, 1, 0},
      {Inf, 0, 1, 0},
      {0, Inf, 1, 40},
  };
  for (const Case& c : cases) {
    System = NewSystem(App->OnRender);
    System->EmissionRate = 8;
    System->Delay = c.Delay;
    System->Duration = c.Duration;
    std::string emitting, expected;
    for (int update = 1; update <= 40; ++update) {
      const int before = Count();
      Advance(0.125f);
      emitting += Count() > before ? 'x' : '.';
      expected += update >= c.First && update <= c.Last ? 'x' : '.';
    }
    EXPECT_EQ(emitting, expected) << "Delay " << c.Delay << ", Duration " << c.Duration;
  }
}

TEST_F(ParticlesTest, ParticlesAgeMoveThenFallAndDieWhenLifeIsNoLongerAboveZero) {
  System->Gravity = {0, -8, 0};
  System->Particles.push_back(Particle(0.5f, 1, 0, 0, 2, 1));
  Advance(0.125f);
  const TParticle& p = System->Particles[0];
  EXPECT_EQ(p.Life, 0.375f);
  // Moved with the old velocity; the gravity step lands afterwards.
  EXPECT_EQ(p.X, 0.25f);
  EXPECT_EQ(p.Y, 0.125f);
  EXPECT_EQ(p.VX, 2.0f);
  EXPECT_EQ(p.VY, 0.0f);
  Advance(0.125f, 2);
  EXPECT_EQ(Count(), 1);  // life 0.125 left
  Advance(0.125f);
  EXPECT_EQ(Count(), 0);  // life exactly 0
}

TEST_F(ParticlesTest, AlphaMovesByAlphaRateWithinZeroAndOne) {
  struct Case {
    float Rate;
    int Updates;
    float Alpha;
  };
  const Case cases[] = {
      {-1, 4, 0.5f}, {-1, 8, 0}, {-1, 15, 0},  // faded in one second, held at 0 until it dies
      {1, 3, 1}, {NaN, 1, 0}, {Inf, 1, 1}, {-Inf, 1, 0},
  };
  for (const Case& c : cases) {
    System->Particles.assign(1, Particle(2));
    System->AlphaRate = c.Rate;
    Advance(0.125f, c.Updates);
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(System->Particles[0].Color.a, c.Alpha) << c.Rate << " for " << c.Updates;
  }
}

TEST_F(ParticlesTest, ADeadParticlesSlotTakesTheLastWhichIsLookedAtNext) {
  // Tags 1, 3 and 5 die in the update, 2 and 4 live on.
  for (int tag = 1; tag <= 5; ++tag) System->Particles.push_back(Particle(tag % 2 ? 0.1f : 1, float(tag)));
  Advance(0.125f);
  std::vector<float> tags;
  for (const TParticle& p : System->Particles) tags.push_back(p.Width);
  // 1 dies: 5 moves in and dies too, then 4 moves in; 3 dies and is last.
  EXPECT_THAT(tags, testing::ElementsAre(4, 2));
}

TEST_F(ParticlesTest, NewParticlesDrawInOrderAndOnEmitSetsColourAndDirection) {
  System->EmissionRate = 8;
  System->EmitRadius = 2;
  System->Angle = 1;
  System->AngleSpread = 0.5f;
  System->Speed = 3;
  System->SpeedSpread = 0.5f;
  System->ParticleWidth = 0.25f;
  System->ParticleHeight = 0.5f;
  System->Lifetime = 7;
  // OnEmit: EmitColor.r = random01(); EmitAngle = 1.5;
  TCodeBuilder(System->OnEmit)
      .Ptr(RefTo(System, "EmitColor", 0)).Call(4).Assign4()
      .Ptr(RefTo(System, "EmitAngle")).Float(1.5f).Assign4()
      .Return();
  RandomSeed = 99;
  const float a = RandomFloat() * 6.2831853f;
  const float r = RandomFloat() * 2;
  RandomRange(1, 0.5f);  // the direction OnEmit replaces
  const float red = RandomFloat();
  const float speed = RandomRange(3, 1.5f);
  RandomSeed = 99;
  Advance(0.125f);
  ASSERT_EQ(Count(), 1);
  const TParticle& p = System->Particles[0];
  EXPECT_FLOAT_EQ(p.X, std::sin(a) * r);
  EXPECT_FLOAT_EQ(p.Y, std::cos(a) * r);
  EXPECT_FLOAT_EQ(p.VX, std::sin(1.5f) * speed);
  EXPECT_FLOAT_EQ(p.VY, std::cos(1.5f) * speed);
  EXPECT_EQ(p.Color.r, red);
  EXPECT_EQ(p.Color.g, 1.0f);
  EXPECT_EQ(p.Color.a, 1.0f);
  EXPECT_EQ(p.Life, 7.0f);
  EXPECT_EQ(p.Width, 0.25f);
  EXPECT_EQ(p.Height, 0.5f);
  EXPECT_EQ(System->EmitAngle, 1.5f);
}

TEST_F(ParticlesTest, BadValuesEndInDocumentedOutcomes) {
  struct Case {
    const char* Name;
    std::function<void(TRenderParticles&)> Set;
    int Count;  // after three updates of 0.1 s at 10 per second
  };
  const Case cases[] = {
      {"finite", [](TRenderParticles&) {}, 3},
      // Each particle lives until the next update.
      {"Lifetime NaN", [](TRenderParticles& s) { s.Lifetime = NaN; }, 1},
      {"Lifetime -1", [](TRenderParticles& s) { s.Lifetime = -1; }, 1},
      {"Lifetime inf", [](TRenderParticles& s) { s.Lifetime = Inf; }, 3},
      // Sent to a position that is not finite at the first move: removed.
      {"Speed NaN", [](TRenderParticles& s) { s.Speed = NaN; }, 1},
      {"Speed inf", [](TRenderParticles& s) { s.Speed = Inf; }, 1},
      {"Angle NaN", [](TRenderParticles& s) { s.Angle = NaN; }, 1},
      // Gravity reaches the velocity after the first move: removed at the second.
      {"Gravity NaN", [](TRenderParticles& s) { s.Gravity = {NaN, 0, 0}; }, 2},
      {"Gravity inf", [](TRenderParticles& s) { s.Gravity = {0, Inf, 0}; }, 2},
      // Born where it could not be seen: never kept.
      {"EmitRadius inf", [](TRenderParticles& s) { s.EmitRadius = Inf; }, 0},
      {"ParticleWidth NaN", [](TRenderParticles& s) { s.ParticleWidth = NaN; }, 0},
      {"ParticleHeight -inf", [](TRenderParticles& s) { s.ParticleHeight = -Inf; }, 0},
  };
  for (const Case& c : cases) {
    System = NewSystem(App->OnRender);
    System->EmissionRate = 10;
    System->Speed = 1;
    c.Set(*System);
    Advance(0.1f, 3);
    EXPECT_EQ(Count(), c.Count) << c.Name;
    for (const TParticle& p : System->Particles) EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y)) << c.Name;
  }
}

TEST_F(ParticlesTest, TheArrayStopsGrowingOnceTheSystemIsSteady) {
  System->EmissionRate = 300;
  System->Lifetime = 1;
  Advance(1.0f / 60, 120);
  const TParticle* storage = System->Particles.data();
  const size_t capacity = System->Particles.capacity();
  EXPECT_GE(Count(), 295);
  Advance(1.0f / 60, 600);
  EXPECT_EQ(System->Particles.data(), storage);
  EXPECT_EQ(System->Particles.capacity(), capacity);
}

TEST_F(ParticlesTest, AfterAClampedFrameAboutHalfTheUpdatesAreSkipped) {
  System->Particles.push_back(Particle(Inf));
  App->Clock.WasClamped = true;
  Advance(0.125f, 1000);
  const float advanced = System->RunningTime / 0.125f;
  EXPECT_GT(advanced, 450);
  EXPECT_LT(advanced, 550);
  EXPECT_EQ(System->Particles[0].Life, Inf);
  App->Clock.WasClamped = false;
  System->RunningTime = 0;
  Advance(0.125f, 8);
  EXPECT_EQ(System->RunningTime, 1.0f);
}

// Inside a moving model: kept where they were born (MoveWithModel false,
// the model's translation undone when drawn) or carried along.
TEST_F(ParticlesTest, MoveWithModelDecidesWhetherParticlesFollowTheModel) {
  for (uint8_t moveWithModel : {0, 255}) {
    TModel* model = AddTemplate();
    model->Position = {5, 1, 0};
    model->Velocity = {1, 0, 0};
    TRenderParticles* system = NewSystem(model->OnRender);
    system->EmissionRate = 10;
    system->MoveWithModel = moveWithModel;
    TModel* live = Spawn(model);
    system = static_cast<TRenderParticles*>(live->OnRender->Items[0]);
    for (int i = 0; i < 3; ++i) Step(0.1f);
    ASSERT_EQ(system->Particles.size(), 3u);
    std::vector<float> xs;
    for (const TParticle& p : system->Particles) xs.push_back(p.X);
    if (moveWithModel) {
      EXPECT_THAT(xs, testing::Each(0.0f));
    } else {
      // Born where the model was after each of its moves.
      EXPECT_THAT(xs, testing::ElementsAre(testing::FloatEq(5.1f), testing::FloatEq(5.2f), testing::FloatEq(5.3f)));
    }
    TGLRecorder recorder;
    ModelContext.CurrentModel = live;
    system->Execute();
    ModelContext.CurrentModel = nullptr;
    const TGLCall expected = moveWithModel ? GLCall("glBegin", {GL_QUADS})
                                           : GLCall("glTranslatef", {-live->Position.x, -1, 0});
    EXPECT_EQ(recorder.Calls[0], expected);
    RunRemoveModel(live);
    Step(0);
  }
}

TEST_F(ParticlesTest, AllParticlesAreDrawnInOneQuadListThenTheColourIsWhite) {
  TGLRecorder recorder;
  System->Execute();
  EXPECT_EQ(recorder.Calls, (std::vector<TGLCall>{GLCall("glBegin", {GL_QUADS}), GLCall("glEnd"),
                                                  GLCall("glColor3fv", {}, {1, 1, 1})}));
  TParticle a = Particle(1, 2, 1, 2);
  a.Height = 4;
  a.Color = {0.5f, 0.25f, 1, 0.75f};
  System->Particles = {a, Particle(1, 1, -3, 0)};
  recorder.Calls.clear();
  System->Execute();
  EXPECT_EQ(recorder.Calls,
            (std::vector<TGLCall>{
                GLCall("glBegin", {GL_QUADS}),
                GLCall("glColor4fv", {}, {0.5, 0.25, 1, 0.75}),
                GLCall("glTexCoord2f", {0, 0}), GLCall("glVertex2f", {0, 0}),
                GLCall("glTexCoord2f", {1, 0}), GLCall("glVertex2f", {2, 0}),
                GLCall("glTexCoord2f", {1, 1}), GLCall("glVertex2f", {2, 4}),
                GLCall("glTexCoord2f", {0, 1}), GLCall("glVertex2f", {0, 4}),
                GLCall("glColor4fv", {}, {1, 1, 1, 1}),
                GLCall("glTexCoord2f", {0, 0}), GLCall("glVertex2f", {-3.5, -0.5}),
                GLCall("glTexCoord2f", {1, 0}), GLCall("glVertex2f", {-2.5, -0.5}),
                GLCall("glTexCoord2f", {1, 1}), GLCall("glVertex2f", {-2.5, 0.5}),
                GLCall("glTexCoord2f", {0, 1}), GLCall("glVertex2f", {-3.5, 0.5}),
                GLCall("glEnd"),
                GLCall("glColor3fv", {}, {1, 1, 1}),
            }));
}

}  // namespace
}  // namespace vanu::test
