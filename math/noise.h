// Gradient (simplex) noise in two and three dimensions: deterministic, pure
// and safe on any thread. The output is continuous, 0 at every integer
// lattice point and stays within about ±0.33 (it is not normalised).
#pragma once

namespace vanu {

float Noise3(float x, float y, float z);

// Exactly Noise3(x, y, 0).
float Noise2(float x, float y);

}  // namespace vanu
