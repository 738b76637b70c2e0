// Particles: a flat particle system that lives in a render list. It emits
// particles at a steady rate from a disc around its origin, moves them with
// their own velocity plus gravity, fades their alpha and drops them when
// their life runs out; drawing puts each one as a coloured, textured quad
// in the plane z = 0 of the current transform. Times are in seconds,
// directions in radians (0 is +y, positive angles turn towards +x).
#pragma once

#include <cstdint>
#include <vector>

#include "math/vector.h"
#include "render/render_command.h"

namespace vanu {

// The most particles one system holds at once; emissions beyond it are lost.
inline constexpr int32_t MaxParticles = 10000;

// One live particle: a plain record held by value in its system's array.
struct TParticle {
  float Life;           // seconds left
  float X, Y;           // position in the system's plane
  float VX, VY;         // units per second
  float Width, Height;  // of its quad
  TColorF Color;
};

// A particle system. The render list's per-frame Update advances it by the
// application's DeltaTime; Execute draws it with the current material.
class TRenderParticles : public TRenderCommand {
 public:
  static constexpr bool NeedsRunningGame = true;  // moves on the game's clock
  // ---- Properties, in stream order after RefId --------------------------
  float EmissionRate = 0;     // particles per second
  float Angle = 0;            // base direction of motion, radians
  float AngleSpread = 0;      // radians either way, uniform
  float ParticleWidth = 0;
  float ParticleHeight = 0;
  float Speed = 0;            // units per second at birth
  float SpeedSpread = 0;      // fraction of Speed either way; 0: every particle at Speed
  float EmitRadius = 0;       // of the emission disc
  float Lifetime = 0;         // seconds
  float AlphaRate = 0;        // alpha change per second; negative fades out
  float Duration = 0;         // seconds of emission after Delay; 0: for ever
  float Delay = 0;            // seconds before emission starts
  TJComponentList* OnEmit = nullptr;  // code run for every new particle
  TVector3F Gravity{};        // units per second per second; z unused
  uint8_t MoveWithModel = 0;  // boolean: false keeps particles where they were born
  TColorF EmitColor{};        // the new particle's colour, for OnEmit (not stored)
  float EmitAngle = 0;        // the new particle's direction, for OnEmit (not stored)

  // ---- Run-time state ---------------------------------------------------
  // Live particles in emission order, except that a dead one's slot is
  // taken by the last. Grown as needed, never past MaxParticles, never shrunk.
  std::vector<TParticle> Particles;
  int64_t ContentBytes = 0;  // Particles' capacity in bytes, counted against the content budget
  float Accumulator = 0;  // emission time not yet turned into particles
  float RunningTime = 0;  // seconds advanced since creation

  ~TRenderParticles() override;
  void DeclareProperties(TJPropertyList& list) override;
  void Update() override;
  void Execute() override;

 private:
  void MoveParticles(float dt);
  int32_t DueEmissions(float dt);
  void MakeRoom(int32_t extra);
  // The next particle; OnEmit has run for it.
  TParticle NewParticle();
};

}  // namespace vanu
