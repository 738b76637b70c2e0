#include "expr/builtins.h"

#include <cmath>

#include "math/noise.h"
#include "math/random.h"
#include "math/scalar.h"
#include "math/transcendental.h"
#include "platform/input.h"
#include "platform/window.h"

namespace vanu {

namespace {

TQuitHandler QuitHandler = nullptr;

TCell Float(double value) {
  TCell c;
  c.F = static_cast<float>(value);
  return c;
}

TCell Integer(int32_t value) {
  TCell c;
  c.I = value;
  return c;
}

// a - trunc(a), so the fraction keeps the sign of a.
float Frac(float a) { return static_cast<float>(double(a) - std::trunc(double(a))); }

TCell Sin(const TCell* a) { return Float(Sine(a[0].F)); }
TCell Sqrt(const TCell* a) { return Float(std::sqrt(double(a[0].F))); }
TCell Cos(const TCell* a) { return Float(Cosine(a[0].F)); }
TCell Abs(const TCell* a) { return Integer(a[0].I & 0x7FFFFFFF); }  // clears the sign bit, NaN too
TCell Random01(const TCell*) { return Float(RandomFloat()); }
TCell FracOf(const TCell* a) { return Float(Frac(a[0].F)); }
TCell Exp(const TCell* a) { return Float(Exponential(a[0].F)); }
TCell Tan(const TCell* a) { return Float(Tangent(a[0].F)); }

// Ceiling and floor through the fraction, each step rounded to float, so
// that large values and NaN behave exactly as the language defines them.
TCell Ceil(const TCell* a) {
  const float f = Frac(a[0].F);
  const float t = a[0].F - f;
  return Float(f > 0 ? double(t) + 1.0 : t);
}

TCell Floor(const TCell* a) {
  const float f = Frac(a[0].F);
  const float t = a[0].F - f;
  return Float(f >= 0 ? t : double(t) - 1.0);
}

TCell Acos(const TCell* a) {
  const double x = a[0].F;
  return Float(ArcTangent2(std::sqrt(1.0 - x * x), x));
}

TCell Asin(const TCell* a) {
  const double x = a[0].F;
  return Float(ArcTangent2(x, std::sqrt(1.0 - x * x)));
}

// Rounded to nearest, ties to even, as a 64-bit integer of which the low 32
// bits are pushed. NaN, infinities and values beyond the 64-bit range have
// no such integer and give 0 (the low half of the processor's "integer
// indefinite" 0x8000000000000000).
TCell Round(const TCell* a) {
  const double rounded = std::nearbyint(double(a[0].F));
  if (!(std::fabs(rounded) < 9223372036854775808.0)) return Integer(0);
  return Integer(static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(rounded))));
}

TCell RandomRangeOf(const TCell* a) { return Float(RandomRange(a[0].F, a[1].F)); }
TCell Atan2(const TCell* a) { return Float(ArcTangent2(a[0].F, a[1].F)); }
TCell Noise2Of(const TCell* a) { return Float(Noise2(a[0].F, a[1].F)); }
TCell Noise3Of(const TCell* a) { return Float(Noise3(a[0].F, a[1].F, a[2].F)); }
TCell ClampOf(const TCell* a) { return Float(Clamp(a[0].F, a[1].F, a[2].F)); }
TCell Pow(const TCell* a) { return Float(Power(a[0].F, a[1].F)); }

TCell CentreMouse(const TCell*) {
  SetMousePoint(ScreenWidth() / 2, ScreenHeight() / 2);
  return {};
}

TCell SetRandomSeed(const TCell* a) { return Float(ReplaceRandomSeed(a[0].F)); }

TCell Quit(const TCell*) {
  if (QuitHandler) QuitHandler();
  return {};
}

TCell JoyAxis(const TCell* a) { return Float(JoystickAxis(a[0].I, a[1].I)); }
TCell JoyButton(const TCell* a) { return Integer(JoystickButton(a[0].I, a[1].I) ? 1 : 0); }
TCell JoyPov(const TCell* a) { return Float(JoystickPov(a[0].I)); }

TCell Undefined(const TCell*) { return Integer(0); }

// A row of the table: the counts the machine uses come from the types.
constexpr TBuiltinFunction Row(const char* name, const char* arguments, char result, TCell (*run)(const TCell*)) {
  int32_t count = 0;
  while (arguments[count]) ++count;
  return {name, arguments, result, count, result != 0, run};
}

}  // namespace

constexpr TBuiltinFunction BuiltinFunctions[BuiltinFunctionCount + 1] = {
    Row("sin", "f", 'f', &Sin),
    Row("sqrt", "f", 'f', &Sqrt),
    Row("cos", "f", 'f', &Cos),
    Row("abs", "f", 'f', &Abs),
    Row("random01", "", 'f', &Random01),
    Row("frac", "f", 'f', &FracOf),
    Row("exp", "f", 'f', &Exp),
    Row("tan", "f", 'f', &Tan),
    Row("ceil", "f", 'f', &Ceil),
    Row("floor", "f", 'f', &Floor),
    Row("acos", "f", 'f', &Acos),
    Row("asin", "f", 'f', &Asin),
    Row("round", "f", 'i', &Round),
    Row("randomRange", "ff", 'f', &RandomRangeOf),
    Row("atan2", "ff", 'f', &Atan2),
    Row("noise2", "ff", 'f', &Noise2Of),
    Row("noise3", "fff", 'f', &Noise3Of),
    Row("clamp", "fff", 'f', &ClampOf),
    Row("pow", "ff", 'f', &Pow),
    Row("centreMouse", "", 0, &CentreMouse),
    Row("setRandomSeed", "f", 'f', &SetRandomSeed),
    Row("quit", "", 0, &Quit),
    Row("joyAxis", "ii", 'f', &JoyAxis),
    Row("joyButton", "ii", 'i', &JoyButton),
    Row("joyPov", "i", 'f', &JoyPov),
    Row("undefined", "", 'i', &Undefined),
};

namespace {
constexpr bool SameName(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}
}  // namespace
static_assert(SameName(BuiltinFunctions[FracFunctionId].Name, "frac"), "FracFunctionId must name frac");

void SetQuitHandler(TQuitHandler handler) { QuitHandler = handler; }

}  // namespace vanu
