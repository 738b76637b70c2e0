// Scalar helpers shared by every geometric subsystem and the expression
// language's built-in functions.
#pragma once

namespace vanu {

// lo unless x >= lo (so NaN gives lo); else hi when x > hi; else x.
float Clamp(float x, float lo, float hi);

// 0 below edge0, 1 from edge1 on (also when edge0 == edge1), else the cubic
// t·t·(3 - 2t) of t = (x - edge0) / (edge1 - edge0) rounded to float.
float SmoothStep(float edge0, float edge1, float x);

// base raised to exponent. Whole exponents up to 2147483647 in magnitude use
// repeated squaring, so negative bases work; other exponents use
// exp(exponent·ln(base)), which is NaN for a negative base.
// Power(x, 0) is 1 and Power(0, e) is 0 for e > 0.
float Power(float base, float exponent);

// Angles held in properties are in turns (1.0 a full circle).
float TurnsToRadians(float turns);

}  // namespace vanu
