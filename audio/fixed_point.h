// The mixer's integer arithmetic: 32-bit two's complement that wraps around,
// and float-to-integer conversions whose result is defined for every input.
// Parameters come from the project and from code that may write anything, so
// an out-of-range volume or a NaN cutoff must give wrong sound, never
// undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>

namespace vanu {

inline int32_t WrapAdd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t WrapSub(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }
inline int32_t WrapMul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// x converted to a 64-bit integer, keeping the low 32 bits. NaN, infinities
// and values beyond ±2^63 give 0 (the 64-bit "integer indefinite" has zero
// low bits). x must already be a whole number.
inline int32_t WholeToLow32(double x) {
  if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) return 0;
  return int32_t(uint32_t(uint64_t(int64_t(x))));
}

// Truncation toward zero, low 32 bits.
inline int32_t TruncateLow32(double x) { return WholeToLow32(std::trunc(x)); }

// Rounding to nearest with ties to even (the default rounding mode), low 32 bits.
inline int32_t RoundLow32(double x) { return WholeToLow32(std::nearbyint(x)); }

}  // namespace vanu
