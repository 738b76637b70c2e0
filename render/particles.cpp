#include "render/particles.h"

#include <algorithm>
#include <cmath>

#include "app/application.h"
#include "core/content.h"
#include "expr/machine.h"
#include "math/random.h"
#include "math/scalar.h"
#include "math/transcendental.h"
#include "models/model.h"
#include "platform/gl.h"
#include "platform/watchdog.h"

namespace vanu {

namespace {

constexpr float TwoPi = 6.28318530717958647692f;
constexpr GLfloat White[3] = {1, 1, 1};

// Only particles at finite positions are kept: one that a rate, speed or
// gravity that is not a number (or too large) sends to infinity could never
// be seen, and OpenGL leaves what it draws for such vertices open.
bool IsPlaced(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

}  // namespace

TRenderParticles::~TRenderParticles() { ReleaseContent(ContentBytes); }

void TRenderParticles::DeclareProperties(TJPropertyList& list) {
  TRenderCommand::DeclareProperties(list);
  AddProperty(list, "EmissionRate", OffsetOf(&EmissionRate), pkFloat);
  AddProperty(list, "Angle", OffsetOf(&Angle), pkFloat);
  AddProperty(list, "AngleSpread", OffsetOf(&AngleSpread), pkFloat);
  AddProperty(list, "ParticleWidth", OffsetOf(&ParticleWidth), pkFloat);
  AddProperty(list, "ParticleHeight", OffsetOf(&ParticleHeight), pkFloat);
  AddProperty(list, "Speed", OffsetOf(&Speed), pkFloat);
  AddProperty(list, "SpeedSpread", OffsetOf(&SpeedSpread), pkScalar);
  AddProperty(list, "EmitRadius", OffsetOf(&EmitRadius), pkFloat);
  AddProperty(list, "Lifetime", OffsetOf(&Lifetime), pkFloat);
  AddProperty(list, "AlphaRate", OffsetOf(&AlphaRate), pkFloat);
  AddProperty(list, "Duration", OffsetOf(&Duration), pkFloat);
  AddProperty(list, "Delay", OffsetOf(&Delay), pkFloat);
  AddProperty(list, "OnEmit", OffsetOf(&OnEmit), pkExpressionCode);
  AddProperty(list, "Gravity", OffsetOf(&Gravity), pkVector3F);
  AddProperty(list, "MoveWithModel", OffsetOf(&MoveWithModel), pkBoolean).DefaultByte(255);
  AddProperty(list, "EmitColor", OffsetOf(&EmitColor), pkColorF).SetNotStored();
  AddProperty(list, "EmitAngle", OffsetOf(&EmitAngle), pkFloat).SetNotStored();
}

void TRenderParticles::Update() {
  // Thousands of systems, each with code per particle, can outlast a frame.
  if (InterruptRequested()) AnswerInterrupt(this);
  const TJApplication& app = *TheApplication;
  // Under load (the last frame was cut to the longest step) a system
  // advances only about every other frame.
  if (app.Clock.WasClamped && RandomFloat() < 0.5f) return;
  const float dt = app.DeltaTime;
  MoveParticles(dt);
  const int32_t count = DueEmissions(dt);
  if (count == 0) return;
  MakeRoom(count);
  for (int32_t i = 0; i < count; ++i) {
    const TParticle p = NewParticle();
    if (IsPlaced(p.X, p.Y) && std::isfinite(p.Width) && std::isfinite(p.Height)) Particles.push_back(p);
  }
}

// Hot: every live particle, every frame. Removal moves the last particle
// into the hole, and that one is looked at next in the same pass.
void TRenderParticles::MoveParticles(float dt) {
  const bool gravity = !VecIsZero3(Gravity);
  const float gx = Gravity.x * dt;
  const float gy = Gravity.y * dt;
  const float alphaStep = AlphaRate * dt;
  TParticle* particles = Particles.data();
  size_t count = Particles.size();
  for (size_t i = 0; i < count;) {
    TParticle& p = particles[i];
    p.Life -= dt;
    if (p.Life > 0) {
      p.X += p.VX * dt;
      p.Y += p.VY * dt;
      if (IsPlaced(p.X, p.Y)) {
        if (gravity) {
          p.VX += gx;
          p.VY += gy;
        }
        p.Color.a = Clamp(p.Color.a + alphaStep, 0, 1);
        ++i;
        continue;
      }
    }
    p = particles[--count];
  }
  Particles.resize(count);
}

// Advances the running time and returns how many particles to emit now:
// EmissionRate times the time gathered while the emission window was open,
// whole particles only (the fraction waits for the next update), and no
// more than fit under MaxParticles (the rest are lost).
int32_t TRenderParticles::DueEmissions(float dt) {
  RunningTime += dt;
  const float t = RunningTime - Delay;
  // Written as "not inside the window", so that a Delay or Duration that
  // is not a number keeps the system from emitting.
  if (!(t > 0)) return 0;
  if (Duration != 0 && !(t < Duration)) return 0;
  Accumulator += dt;
  // In double, the product of two floats is exact: its whole part is the
  // true count, and no rate, however large, makes it overflow.
  const double due = std::trunc(double(EmissionRate) * Accumulator);
  if (!(due >= 1)) return 0;  // also a rate that is 0, negative or not a number
  // An infinite count (an infinite rate) spends all the time gathered, as a
  // huge finite one nearly does.
  Accumulator = std::isinf(due) ? 0.0f : float(Accumulator - due * (1.0 / EmissionRate));
  const int32_t room = MaxParticles - static_cast<int32_t>(Particles.size());
  return due < room ? static_cast<int32_t>(due) : room;
}

// Capacity for `extra` more particles. The first growth takes what the
// system holds in steady state (EmissionRate × Lifetime, with a margin for
// frame lengths), so a system usually allocates once; beyond that the
// capacity doubles, never past MaxParticles. The capacity counts against
// the content budget, which so bounds the particles of all systems together.
void TRenderParticles::MakeRoom(int32_t extra) {
  const size_t needed = Particles.size() + static_cast<size_t>(extra);
  if (needed <= Particles.capacity()) return;
  size_t capacity = std::max(needed, 2 * Particles.capacity());
  const float steady = EmissionRate * Lifetime * 1.25f + 16;  // not a number: not larger
  if (steady > float(capacity)) capacity = steady < MaxParticles ? static_cast<size_t>(steady) : MaxParticles;
  capacity = std::min<size_t>(capacity, MaxParticles);
  const int64_t bytes = static_cast<int64_t>(capacity * sizeof(TParticle));
  ChargeContent(this, bytes - ContentBytes, ContentBytes);
  Particles.reserve(capacity);
}

// The random draws come in a fixed order (position angle, position radius,
// direction, whatever OnEmit draws, then the speed when it varies), so a
// game with a set seed sees the same particles every run.
TParticle TRenderParticles::NewParticle() {
  TParticle p{};
  p.Life = Lifetime;
  p.Width = ParticleWidth;
  p.Height = ParticleHeight;
  // A uniform radius: particles gather towards the centre of the disc.
  const float a = RandomFloat() * TwoPi;
  const float r = RandomFloat() * EmitRadius;
  p.X = float(Sine(a) * r);
  p.Y = float(Cosine(a) * r);
  const TModel* model = ModelContext.CurrentModel;
  if (!MoveWithModel && model) {
    p.X += model->Position.x;
    p.Y += model->Position.y;
  }
  EmitAngle = RandomRange(Angle, AngleSpread);
  EmitColor = {1, 1, 1, 1};
  ExecuteCode(OnEmit);
  const float speed = SpeedSpread == 0 ? Speed : RandomRange(Speed, Speed * SpeedSpread);
  p.VX = float(Sine(EmitAngle) * speed);
  p.VY = float(Cosine(EmitAngle) * speed);
  p.Color = EmitColor;
  return p;
}

// Hot: all particles in one glBegin/glEnd pair. A system that keeps its
// particles where they were born undoes the model's translation (not its
// turn or scale), and leaves that in force for the rest of the list.
void TRenderParticles::Execute() {
  if (InterruptRequested()) AnswerInterrupt(this);
  const TModel* model = ModelContext.CurrentModel;
  if (!MoveWithModel && model) gl.Translatef(-model->Position.x, -model->Position.y, 0);
  gl.Begin(GL_QUADS);
  for (const TParticle& p : Particles) {
    const float hw = p.Width * 0.5f;
    const float hh = p.Height * 0.5f;
    gl.Color4fv(&p.Color.r);
    gl.TexCoord2f(0, 0);
    gl.Vertex2f(p.X - hw, p.Y - hh);
    gl.TexCoord2f(1, 0);
    gl.Vertex2f(p.X + hw, p.Y - hh);
    gl.TexCoord2f(1, 1);
    gl.Vertex2f(p.X + hw, p.Y + hh);
    gl.TexCoord2f(0, 1);
    gl.Vertex2f(p.X - hw, p.Y + hh);
  }
  gl.End();
  gl.Color3fv(White);
}

}  // namespace vanu
