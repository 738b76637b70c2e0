#include "math/transcendental.h"

#include <bit>
#include <cstdint>
#include <limits>

// Each function reduces its argument to a small interval by exact or
// extra-precise steps, then evaluates a polynomial fitted to that interval
// (the classic coefficients of the freely distributable 1993 Sun math
// library, whose error bounds are well studied). Only +, -, *, / and
// comparisons of doubles are used, in an order the compiler may not change.

namespace vanu {

namespace {

__extension__ typedef unsigned __int128 TUint128;

uint64_t Bits(double x) { return std::bit_cast<uint64_t>(x); }
double FromBits(uint64_t bits) { return std::bit_cast<double>(bits); }
// The upper 32 bits of |x|: its exponent and the top of its fraction.
uint32_t HighWord(double x) { return uint32_t(Bits(x) >> 32) & 0x7fffffff; }
int32_t Exponent(double x) { return int32_t(Bits(x) >> 52) & 0x7ff; }
// 2^n for a normal result (-1022 <= n <= 1023).
double TwoTo(int32_t n) { return FromBits(uint64_t(n + 1023) << 52); }

// The nearest whole number, ties to even, for |x| < 2^51: adding 1.5·2^52
// leaves no fraction bits, and the sum's rounding is the rounding wanted.
double RoundWhole(double x) {
  constexpr double shift = 0x1.8p52;
  return (x + shift) - shift;
}

// ---- sine and cosine ----

constexpr double InvPio2 = 0x1.45f306dc9c883p-1;  // 2/pi
constexpr double Pio2 = 0x1.921fb54442d18p+0;
// pi/2 split into pieces of 33 bits (Pio2_n) and what follows each piece
// (Pio2_nt): n·Pio2_n is exact for whole n below 2^20.
constexpr double Pio2_1 = 0x1.921fb54400000p+0, Pio2_1t = 0x1.0b4611a626331p-34;
constexpr double Pio2_2 = 0x1.0b4611a600000p-34, Pio2_2t = 0x1.3198a2e037073p-69;
constexpr double Pio2_3 = 0x1.3198a2e000000p-69, Pio2_3t = 0x1.b839a252049c1p-104;

// 2/pi in binary, 64 bits a word, after one word of zeros that stands for
// the bits before the point.
constexpr uint64_t TwoOverPiBits[] = {
    0x0000000000000000, 0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041, 0xfe5163abdebbc561,
    0xb7246e3a424dd2e0, 0x06492eea09d1921c, 0xfe1deb1cb129a73e, 0xe88235f52ebb4484, 0xe99c7026b45f7e41,
    0x3991d639835339f4, 0x9c845f8bbdf9283b, 0x1ff897ffde05980f, 0xef2f118b5a0a6d1f, 0x6d367ecf27cb09b7,
    0x4f463f669e5fea2d, 0x7527bac7ebe5f17b, 0x3d0739f78a5292ea, 0x6bfb5fb11f8d5d08, 0x56033046fc7b6bab,
    0xf0cfbc209af4361d, 0xa9e391615ee61b08,
};

// An angle as Quadrant·pi/2 + Hi + Lo, with |Hi + Lo| <= pi/4 (a little
// more far out) and Lo the part of the remainder a double cannot hold.
struct TReduced {
  int32_t Quadrant;
  double Hi, Lo;
};

// One more piece of pi/2 taken off r (w: what was last taken off).
void TakeOffPiece(double n, double piece, double tail, double& r, double& w) {
  const double t = r;
  w = n * piece;
  r = t - w;
  w = n * tail - ((t - r) - w);
}

// |x| below 2^20·pi/2: x - n·pi/2 with pi/2 in as many pieces as the
// cancellation between x and n·pi/2 needs.
TReduced ReduceMedium(double x) {
  const double n = RoundWhole(x * InvPio2);
  double r = x - n * Pio2_1;
  double w = n * Pio2_1t;
  double y = r - w;
  const int32_t e = Exponent(x);
  if (e - Exponent(y) > 16) {
    TakeOffPiece(n, Pio2_2, Pio2_2t, r, w);
    y = r - w;
    if (e - Exponent(y) > 49) {
      TakeOffPiece(n, Pio2_3, Pio2_3t, r, w);
      y = r - w;
    }
  }
  return {int32_t(int64_t(n) & 3), y, (r - y) - w};
}

// A window of 64 bits of 2/pi starting at bit `bit` of the table.
uint64_t TwoOverPiWindow(int32_t bit) {
  const int32_t word = bit / 64, shift = bit % 64;
  const uint64_t first = TwoOverPiBits[word] << shift;
  return shift == 0 ? first : first | TwoOverPiBits[word + 1] >> (64 - shift);
}

// A finite x >= 2^20·pi/2, x = m·2^e: x·2/pi modulo 4 from the 192 bits of
// 2/pi that matter (earlier bits give multiples of 4, later ones less than
// the precision kept), multiplied out in whole numbers.
TReduced ReduceLarge(double x) {
  const uint64_t m = (Bits(x) & ((uint64_t{1} << 52) - 1)) | uint64_t{1} << 52;
  const int32_t e = Exponent(x) - 1075;
  // The window's first bit weighs 2^(1-e), so that bit 191 of m·window weighs 2.
  const int32_t bit = e + 62;
  const uint64_t w0 = TwoOverPiWindow(bit), w1 = TwoOverPiWindow(bit + 64), w2 = TwoOverPiWindow(bit + 128);
  const TUint128 p2 = TUint128(m) * w2;
  const TUint128 p1 = TUint128(m) * w1 + uint64_t(p2 >> 64);
  const uint64_t top = m * w0 + uint64_t(p1 >> 64), mid = uint64_t(p1), low = uint64_t(p2);
  // The fraction of a quadrant, as a signed 128-bit number: a fraction of
  // one half or more counts from the next quadrant.
  const TUint128 fraction = TUint128(top << 2 | mid >> 62) << 64 | (mid << 2 | low >> 62);
  int32_t quadrant = int32_t(top >> 62);
  const bool negative = fraction >> 127;
  quadrant = (quadrant + negative) & 3;
  const TUint128 size = negative ? -fraction : fraction;
  if (size == 0) return {quadrant, 0, 0};
  const uint64_t sizeHigh = uint64_t(size >> 64);
  const int32_t zeros = sizeHigh ? std::countl_zero(sizeHigh) : 64 + std::countl_zero(uint64_t(size));
  const double quadrants = double(uint64_t((size << zeros) >> 64)) * TwoTo(-64 - zeros);
  const double r = quadrants * Pio2;
  return {quadrant, negative ? -r : r, 0};
}

TReduced Reduce(double x) {
  const uint32_t high = HighWord(x);
  if (high <= 0x3fe921fb) return {0, x, 0};  // |x| <= about pi/4
  if (high < 0x413921fb) return ReduceMedium(x);
  if (x > 0) return ReduceLarge(x);
  const TReduced r = ReduceLarge(-x);
  return {-r.Quadrant & 3, -r.Hi, -r.Lo};
}

// sin(x + y) for |x + y| <= about pi/4, y much smaller than x.
double KernelSine(double x, double y) {
  constexpr double S1 = -0x1.5555555555549p-3, S2 = 0x1.111111110f8a6p-7, S3 = -0x1.a01a019c161d5p-13,
                   S4 = 0x1.71de357b1fe7dp-19, S5 = -0x1.ae5e68a2b9cebp-26, S6 = 0x1.5d93a5acfd57cp-33;
  const double z = x * x, v = z * x;
  const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
  return x - ((z * (0.5 * y - v * r) - y) - v * S1);
}

// cos(x + y) for |x + y| <= about pi/4, y much smaller than x.
double KernelCosine(double x, double y) {
  constexpr double C1 = 0x1.555555555554cp-5, C2 = -0x1.6c16c16c15177p-10, C3 = 0x1.a01a019cb159p-16,
                   C4 = -0x1.27e4f809c52adp-22, C5 = 0x1.1ee9ebdb4b1c4p-29, C6 = -0x1.8fae9be8838d4p-37;
  const double z = x * x, w = z * z;
  const double r = z * (C1 + z * (C2 + z * C3)) + w * w * (C4 + z * (C5 + z * C6));
  const double hz = 0.5 * z, one = 1.0 - hz;
  return one + (((1.0 - one) - hz) + (z * r - x * y));
}

// ---- arc tangent ----

// atan(|x|) for finite x, by the nearest of atan(1/2), atan(1), atan(3/2)
// and pi/2 and a polynomial in the rest.
double ArcTangentOfSize(double x) {
  constexpr double High[] = {0x1.dac670561bb4fp-2, 0x1.921fb54442d18p-1, 0x1.f730bd281f69bp-1, 0x1.921fb54442d18p+0};
  constexpr double Low[] = {0x1.a2b7f222f65e2p-56, 0x1.1a62633145c07p-55, 0x1.007887af0cbbdp-56, 0x1.1a62633145c07p-54};
  constexpr double A[] = {0x1.555555555550dp-2,  -0x1.999999998ebc4p-3, 0x1.24924920083ffp-3, -0x1.c71c6fe231671p-4,
                          0x1.745cdc54c206ep-4,  -0x1.3b0f2af749a6dp-4, 0x1.10d66a0d03d51p-4, -0x1.dde2d52defd9ap-5,
                          0x1.97b4b24760debp-5, -0x1.2b4442c6a6c2fp-5, 0x1.0ad3ae322da11p-6};
  const uint32_t high = HighWord(x);
  if (high >= 0x44100000) return High[3] + Low[3];  // |x| >= 2^66
  x = x < 0 ? -x : x;
  int32_t id = -1;
  if (high < 0x3fdc0000) {                 // |x| < 0.4375
    if (high < 0x3e400000) return x;       // |x| < 2^-27
  } else if (high < 0x3ff30000) {          // |x| < 1.1875
    if (high < 0x3fe60000) {               // |x| < 11/16
      id = 0;
      x = (2.0 * x - 1.0) / (2.0 + x);
    } else {
      id = 1;
      x = (x - 1.0) / (x + 1.0);
    }
  } else if (high < 0x40038000) {          // |x| < 2.4375
    id = 2;
    x = (x - 1.5) / (1.0 + 1.5 * x);
  } else {
    id = 3;
    x = -1.0 / x;
  }
  const double z = x * x, w = z * z;
  const double s1 = z * (A[0] + w * (A[2] + w * (A[4] + w * (A[6] + w * (A[8] + w * A[10])))));
  const double s2 = w * (A[1] + w * (A[3] + w * (A[5] + w * (A[7] + w * A[9]))));
  if (id < 0) return x - x * (s1 + s2);
  return High[id] - ((x * (s1 + s2) - Low[id]) - x);
}

double CopySign(double size, double sign) {
  return FromBits((Bits(size) & ~(uint64_t{1} << 63)) | (Bits(sign) & uint64_t{1} << 63));
}

}  // namespace

void SineCosine(double x, double& sine, double& cosine) {
  if (HighWord(x) >= 0x7ff00000) {  // NaN or infinity
    sine = cosine = x - x;
    return;
  }
  const TReduced r = Reduce(x);
  const double s = KernelSine(r.Hi, r.Lo), c = KernelCosine(r.Hi, r.Lo);
  switch (r.Quadrant) {
    case 0: sine = s, cosine = c; break;
    case 1: sine = c, cosine = -s; break;
    case 2: sine = -s, cosine = -c; break;
    default: sine = -c, cosine = s; break;
  }
}

double Sine(double x) {
  if (HighWord(x) >= 0x7ff00000) return x - x;
  const TReduced r = Reduce(x);
  const double value = r.Quadrant & 1 ? KernelCosine(r.Hi, r.Lo) : KernelSine(r.Hi, r.Lo);
  return r.Quadrant & 2 ? -value : value;
}

double Cosine(double x) {
  if (HighWord(x) >= 0x7ff00000) return x - x;
  const TReduced r = Reduce(x);
  const double value = r.Quadrant & 1 ? KernelSine(r.Hi, r.Lo) : KernelCosine(r.Hi, r.Lo);
  return (r.Quadrant + 1) & 2 ? -value : value;
}

double Tangent(double x) {
  if (HighWord(x) >= 0x7ff00000) return x - x;
  const TReduced r = Reduce(x);
  const double s = KernelSine(r.Hi, r.Lo), c = KernelCosine(r.Hi, r.Lo);
  return r.Quadrant & 1 ? -c / s : s / c;
}

double ArcTangent2(double y, double x) {
  constexpr double Pi = 0x1.921fb54442d18p+1, PiLow = 0x1.1a62633145c07p-53;
  if (x != x || y != y) return x + y;
  constexpr double Inf = std::numeric_limits<double>::infinity();
  const bool xNegative = Bits(x) >> 63;
  if (y == 0) return xNegative ? CopySign(Pi, y) : y;
  if (x == 0) return CopySign(Pio2, y);
  if (x == Inf || x == -Inf) {
    if (y == Inf || y == -Inf) return CopySign(xNegative ? 3 * 0x1.921fb54442d18p-1 : 0x1.921fb54442d18p-1, y);
    return CopySign(xNegative ? Pi : 0.0, y);
  }
  if (y == Inf || y == -Inf) return CopySign(Pio2, y);
  // atan(|y/x|), avoiding the quotient where it would overflow or vanish.
  const int32_t apart = Exponent(y) - Exponent(x);
  double angle;
  if (apart > 60) angle = Pio2;
  else if (xNegative && apart < -60) angle = 0;
  else angle = ArcTangentOfSize(y / x);
  if (xNegative) angle = Pi - (angle - PiLow);
  return CopySign(angle, y);
}

double Exponential(double x) {
  constexpr double Ln2High = 0x1.62e42fee00000p-1, Ln2Low = 0x1.a39ef35793c76p-33, InvLn2 = 0x1.71547652b82fep+0;
  constexpr double P1 = 0x1.555555555553ep-3, P2 = -0x1.6c16c16bebd93p-9, P3 = 0x1.1566aaf25de2cp-14,
                   P4 = -0x1.bbd41c5d26bf1p-20, P5 = 0x1.6376972bea4d0p-25;
  if (x != x) return x + x;
  if (x > 0x1.62e42fefa39efp+9) return std::numeric_limits<double>::infinity();
  if (x < -0x1.74910d52d3051p+9) return 0;
  const uint32_t high = HighWord(x);
  if (high < 0x3e300000) return 1 + x;  // |x| < 2^-28
  double hi = x, lo = 0;
  int32_t k = 0;
  if (high > 0x3fd62e42) {  // |x| > ln(2)/2
    const double n = RoundWhole(x * InvLn2);
    k = int32_t(n);
    hi = x - n * Ln2High;
    lo = n * Ln2Low;
  }
  const double r = hi - lo, t = r * r;
  const double c = r - t * (P1 + t * (P2 + t * (P3 + t * (P4 + t * P5))));
  const double y = 1 - ((lo - (r * c) / (2 - c)) - hi);
  if (k >= -1021) return k == 1024 ? y * 2.0 * 0x1p1023 : y * TwoTo(k);
  return y * TwoTo(k + 1000) * 0x1p-1000;
}

double Logarithm(double x) {
  constexpr double Ln2High = 0x1.62e42fee00000p-1, Ln2Low = 0x1.a39ef35793c76p-33;
  constexpr double Lg1 = 0x1.5555555555593p-1, Lg2 = 0x1.999999997fa04p-2, Lg3 = 0x1.2492494229359p-2,
                   Lg4 = 0x1.c71c51d8e78afp-3, Lg5 = 0x1.7466496cb03dep-3, Lg6 = 0x1.39a09d078c69fp-3,
                   Lg7 = 0x1.2f112df3e5244p-3;
  uint64_t bits = Bits(x);
  uint32_t high = uint32_t(bits >> 32);
  int32_t k = 0;
  if (high < 0x00100000 || high >> 31) {
    if ((bits << 1) == 0) return -std::numeric_limits<double>::infinity();
    if (high >> 31) return std::numeric_limits<double>::quiet_NaN();
    k -= 54;  // subnormal: scaled up into the normal range
    bits = Bits(x * 0x1p54);
    high = uint32_t(bits >> 32);
  } else if (high >= 0x7ff00000) {
    return x;
  } else if (bits == 0x3ff0000000000000) {
    return 0;
  }
  // x = 2^k·(1 + f) with 1 + f between sqrt(2)/2 and sqrt(2).
  high += 0x3ff00000 - 0x3fe6a09e;
  k += int32_t(high >> 20) - 0x3ff;
  high = (high & 0x000fffff) + 0x3fe6a09e;
  const double f = FromBits(uint64_t(high) << 32 | (bits & 0xffffffff)) - 1.0;
  const double hfsq = 0.5 * f * f, s = f / (2.0 + f), z = s * s, w = z * z;
  const double t1 = w * (Lg2 + w * (Lg4 + w * Lg6)), t2 = z * (Lg1 + w * (Lg3 + w * (Lg5 + w * Lg7)));
  const double dk = k;
  return s * (hfsq + (t2 + t1)) + dk * Ln2Low - hfsq + f + dk * Ln2High;
}

}  // namespace vanu
