// The process-wide pseudo-random generator. Every random choice in a game
// draws from it, so a project that sets the seed and draws in the same order
// gets the same sequence. The main thread and the audio thread both draw:
// each draw is one atomic read-modify-write, so no update is lost.
#pragma once

#include <atomic>
#include <cstdint>

namespace vanu {

// The whole state of the generator; 0 at start-up, never seeded from a clock.
// Each draw advances it to RandomSeed·134775813 + 1 (mod 2^32).
// Tests reset it with RandomSeed = 0.
extern std::atomic<uint32_t> RandomSeed;

// Advances the state and returns it times 2^-32: in [0, 1) before rounding,
// but a state within 2^-25 of 1 rounds to 1.0 as a float.
float RandomFloat();

// Advances the state and returns the upper 32 bits of state·n: in 0..n-1 for
// n > 0, and 0 for n = 0.
uint32_t RandomInt(uint32_t n);

// base + (2·RandomFloat() - 1)·spread, uniform in [base - spread, base + spread).
float RandomRange(float base, float spread);

// The expression language's seed replacement: the new state is seed rounded
// to the nearest integer (ties to even) taken modulo 2^32 (0 when seed is NaN
// or beyond ±2^63). Returns the previous state read as a signed 32-bit value.
float ReplaceRandomSeed(float seed);

}  // namespace vanu
