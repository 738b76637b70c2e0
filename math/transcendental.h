// The engine's own sine, cosine, tangent, arc tangent, exponential and
// natural logarithm. The C runtimes of the platforms we ship on round these
// differently in the last bit (and some reduce large angles poorly), which
// is enough to move an edge of a model by a pixel or a sound sample by one
// step. These are written in plain double arithmetic (no fused multiply-add,
// no long double), so every platform computes the same bits. Each stays
// within about one unit in the last place of the exact result, so a result
// rounded to float is almost always the correctly rounded float.
#pragma once

namespace vanu {

double Sine(double x);
double Cosine(double x);
// Both of one angle, sharing the reduction of the angle.
void SineCosine(double x, double& sine, double& cosine);
double Tangent(double x);
// The angle of the point (x, y) in (-pi, pi], with the signed zeros and
// infinities of C's atan2.
double ArcTangent2(double y, double x);
double Exponential(double x);
// The natural logarithm: NaN below 0, -infinity at 0.
double Logarithm(double x);

}  // namespace vanu
