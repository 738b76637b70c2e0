#include "math/random.h"

#include <cmath>

namespace vanu {

std::atomic<uint32_t> RandomSeed{0};

namespace {

// One linear-congruential step as a single atomic read-modify-write: the
// audio thread draws too, and a plain load-then-store could lose its step.
// Returns the new state.
uint32_t Advance() {
  uint32_t state = RandomSeed.load(std::memory_order_relaxed);
  uint32_t next;
  do {
    next = state * 134775813u + 1u;
  } while (!RandomSeed.compare_exchange_weak(state, next, std::memory_order_relaxed));
  return next;
}

// The seed rounded to nearest (ties to even) and reduced modulo 2^32. Values
// with no 64-bit integer form (NaN, beyond ±2^63) give 0.
uint32_t SeedFromFloat(float seed) {
  const double rounded = std::nearbyint(double(seed));
  if (!(std::fabs(rounded) < 9223372036854775808.0)) return 0;
  return uint32_t(int64_t(rounded));
}

}  // namespace

float RandomFloat() { return float(Advance() * 0x1p-32); }

uint32_t RandomInt(uint32_t n) { return uint32_t((uint64_t{Advance()} * n) >> 32); }

float RandomRange(float base, float spread) {
  const float r = RandomFloat();
  return float(base + (2.0 * r - 1.0) * spread);
}

float ReplaceRandomSeed(float seed) {
  const uint32_t previous = RandomSeed.exchange(SeedFromFloat(seed), std::memory_order_relaxed);
  return float(int32_t(previous));
}

}  // namespace vanu
