// Range reduction, polynomial kernels and special cases of the game's own maths functions. Every
// step is an IEEE basic operation in double (or integer arithmetic), so results do not depend on the
// platform's libm or on fused multiply-adds (built with -ffp-contract=off). The constants come from
// scripts/float-math-constants.py.
#include "engine/FloatMath.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

// Reassociation would undo the rounding tricks and the exact steps below.
#ifdef __FAST_MATH__
#error "FloatMath needs IEEE arithmetic: build it without -ffast-math"
#endif

namespace rw {
namespace {

__extension__ typedef unsigned __int128 U128;

// Minimax polynomials on the reduced ranges, relative error (before evaluation rounding) in brackets.
// sin r = r + r z P(z), z = r^2, |r| <= 0.7854 (2^-56.3).
constexpr double kSin[] = {-0x1.5555555555548p-3, 0x1.111111110f7d0p-7,  -0x1.a01a019bfdeabp-13,
                           0x1.71de3567cf97cp-19, -0x1.ae5e5a8e91db4p-26, 0x1.5d8fd0cbe76c5p-33};
// cos r = 1 - z/2 + z^2 P(z) (2^-59.7).
constexpr double kCos[] = {0x1.555555555554bp-5,   -0x1.6c16c16c14f91p-10, 0x1.a01a019c844b5p-16,
                           -0x1.27e4f7eac1befp-22, 0x1.1ee9d7b2ccc8bp-29,  -0x1.8fa498eb691e7p-37};
// atan u = u + u z P(z), |u| <= 1/16 (2^-61.8).
constexpr double kAtan[] = {-0x1.5555555555537p-2, 0x1.999999996307ap-3, -0x1.2492482946c21p-3,
                            0x1.c7187f50e7743p-4, -0x1.70c1edeb5d312p-4};
// atan(i / 8), i = 0..8, as a double and the rest.
constexpr double kAtanHi[] = {0x0.0p+0,
                              0x1.fd5ba9aac2f6ep-4,
                              0x1.f5b75f92c80ddp-3,
                              0x1.6f61941e4def1p-2,
                              0x1.dac670561bb4fp-2,
                              0x1.1e00babdefeb4p-1,
                              0x1.4978fa3269ee1p-1,
                              0x1.700a7c5784634p-1,
                              0x1.921fb54442d18p-1};
constexpr double kAtanLo[] = {0x0.0p+0,
                              -0x1.cd37686760c17p-59,
                              0x1.8ab6e3cf7afbdp-57,
                              -0x1.c63aae6f6e918p-56,
                              0x1.a2b7f222f65e2p-56,
                              -0x1.928df287a668fp-58,
                              0x1.2419a87f2a458p-56,
                              -0x1.8c34d25aadef6p-56,
                              0x1.1a62633145c07p-55};
// 2^f = P(f), |f| <= 1/2 (2^-54.7).
constexpr double kExp2[] = {0x1.0000000000000p+0,  0x1.62e42fefa39efp-1,  0x1.ebfbdff82c5adp-3,
                            0x1.c6b08d7049fd0p-5,  0x1.3b2ab6fb9f3eep-7,  0x1.5d87fe78cf380p-10,
                            0x1.43091310c6d94p-13, 0x1.ffcbfba77fcbep-17, 0x1.62bfc3ae881d9p-20,
                            0x1.b52678d0efa51p-24, 0x1.e6211de5ad896p-28, 0x1.e7a9ea32597a1p-32};
// ln m = 2s + s w P(w), s = (m - 1) / (m + 1), w = s^2, m in [sqrt(1/2), sqrt(2)] (2^-59.1).
constexpr double kLog[] = {0x1.5555555555592p-1, 0x1.999999997fe68p-2, 0x1.24924941e8697p-2,
                           0x1.c71c520fa7105p-3, 0x1.74663dc604895p-3, 0x1.39a1d431db065p-3,
                           0x1.2f0486f0fe5d8p-3};

constexpr double kInvLn2Hi = 0x1.71547652b82fep+0, kInvLn2Lo = 0x1.777d0ffda0d24p-56;
// pi/2 in two pieces of 33 bits (their products with integers below 2^20 are exact) and the rest.
constexpr double kPio2_1 = 0x1.921fb54400000p+0, kPio2_2 = 0x1.0b4611a600000p-34, kPio2_3 = 0x1.3198a2e037073p-69;
constexpr double kPio2Hi = 0x1.921fb54442d18p+0, kPio2Lo = 0x1.1a62633145c07p-54;
constexpr double kPiHi = 0x1.921fb54442d18p+1, kPiLo = 0x1.1a62633145c07p-53;
constexpr double kPio4 = 0x1.921fb54442d18p-1;
constexpr double kInvPio2 = 0x1.45f306dc9c883p-1;
// 2/pi after the binary point: enough for the largest double's exponent and a 192-bit window.
constexpr std::uint64_t kTwoOverPi[] = {
    0xa2f9836e4e441529ull, 0xfc2757d1f534ddc0ull, 0xdb6295993c439041ull, 0xfe5163abdebbc561ull,
    0xb7246e3a424dd2e0ull, 0x06492eea09d1921cull, 0xfe1deb1cb129a73eull, 0xe88235f52ebb4484ull,
    0xe99c7026b45f7e41ull, 0x3991d639835339f4ull, 0x9c845f8bbdf9283bull, 0x1ff897ffde05980full,
    0xef2f118b5a0a6d1full, 0x6d367ecf27cb09b7ull, 0x4f463f669e5fea2dull, 0x7527bac7ebe5f17bull,
    0x3d0739f78a5292eaull, 0x6bfb5fb11f8d5d08ull, 0x56033046fc7b6babull, 0xf0cfbc209af4361dull,
};

// Adding and then subtracting it rounds a double below 2^51 to an integer (ties to even).
constexpr double kToInt = 0x1.8p52;
constexpr double kInf = std::numeric_limits<double>::infinity();

// std::bit_cast is missing from the web build's libc++; both compilers have the builtin.
std::uint64_t BitsOf(double x) { return __builtin_bit_cast(std::uint64_t, x); }
double FromBits(std::uint64_t b) { return __builtin_bit_cast(double, b); }

// 64 bits of 2/pi from bit k after the binary point on (bits before the point are zeros).
std::uint64_t TwoOverPiBits(int k) {
  if (k < 0) return k <= -64 ? 0 : kTwoOverPi[0] >> -k;
  const int i = k / 64, s = k % 64;
  return s == 0 ? kTwoOverPi[i] : (kTwoOverPi[i] << s) | (kTwoOverPi[i + 1] >> (64 - s));
}

// x = n pi/2 + r.
struct Reduced {
  double r;  // |r| <= pi/4 and a hair
  int n;     // only n mod 4 matters
};

// |x| >= 2^20: the mantissa times a 192-bit window of 2/pi, in integers, gives x 2/pi mod 4.
// Rare, so kept out of line: the common path stays small enough to inline.
[[gnu::noinline, gnu::cold]] Reduced ReduceLarge(double x) {
  const std::uint64_t bits = BitsOf(x) & ~(1ull << 63);
  const int e = static_cast<int>(bits >> 52) - 1075;  // |x| = m 2^e
  const std::uint64_t m = (bits & ((1ull << 52) - 1)) | (1ull << 52);
  const int k0 = e - 2;  // earlier bits of 2/pi only add whole multiples of 4
  const U128 low = static_cast<U128>(m) * TwoOverPiBits(k0 + 128);
  const U128 mid = static_cast<U128>(m) * TwoOverPiBits(k0 + 64) + (low >> 64);
  const std::uint64_t w0 = static_cast<std::uint64_t>(low), w1 = static_cast<std::uint64_t>(mid);
  const std::uint64_t w2 = m * TwoOverPiBits(k0) + static_cast<std::uint64_t>(mid >> 64);
  // w2:w1:w0 holds |x| 2/pi mod 4 with 190 bits after the point.
  int n = static_cast<int>(w2 >> 62);
  U128 f = (static_cast<U128>((w2 << 2) | (w1 >> 62)) << 64) | ((w1 << 2) | (w0 >> 62));
  const bool pastHalf = (f >> 127) != 0;
  if (pastHalf) {  // nearer the next quadrant: count from it, backwards
    ++n;
    f = -f;
  }
  const double q = static_cast<double>(static_cast<std::uint64_t>(f >> 64)) * 0x1p-64 +
                   static_cast<double>(static_cast<std::uint64_t>(f)) * 0x1p-128;
  double r = q * kPio2Hi + q * kPio2Lo;
  if (pastHalf) r = -r;
  return x < 0 ? Reduced{-r, -n} : Reduced{r, n};
}

[[gnu::always_inline]] inline Reduced Reduce(double x) {
  const double ax = std::fabs(x);
  if (ax <= kPio4) return {x, 0};
  if (ax < 0x1p20) {
    // Cody and Waite: fn times the first two pieces is exact, and so is x minus the first.
    const double fn = (x * kInvPio2 + kToInt) - kToInt;
    const double t = x - fn * kPio2_1;
    return {(t - fn * kPio2_2) - fn * kPio2_3, static_cast<int>(fn)};
  }
  if (!(ax < kInf)) return {x - x, 0};  // NaN for infinities and NaN
  return ReduceLarge(x);
}

// The polynomials are evaluated in pairs of terms (Estrin's scheme): a shorter chain of dependent
// operations than Horner's, for the same accuracy.
[[gnu::always_inline]] inline double SinKernel(double r) {
  const double z = r * r, w = z * z;
  const double p = (kSin[0] + z * kSin[1]) + w * (kSin[2] + z * kSin[3]) + (w * w) * (kSin[4] + z * kSin[5]);
  return r + (r * z) * p;
}

[[gnu::always_inline]] inline double CosKernel(double r) {
  const double z = r * r, w = z * z;
  const double poly = (kCos[0] + z * kCos[1]) + w * (kCos[2] + z * kCos[3]) + (w * w) * (kCos[4] + z * kCos[5]);
  const double hz = 0.5 * z, v = 1.0 - hz;
  // v is 1 - z/2 rounded; the bracket adds back what the rounding dropped.
  return v + (((1.0 - v) - hz) + w * poly);
}

// Below this, sin x and tan x round to x and cos x to 1.
constexpr double kTiny = 0x1p-27;

// sin and cos of r, with the quadrant's choice and sign taken by index, not by a branch that the
// quadrants of arbitrary angles would mispredict half the time.
struct Quadrant {
  double sinCos[2];
  int n;
  // sin(x) for x = n pi/2 + r; Part(1) is cos(x), a quarter turn on.
  double Part(int shift) const {
    constexpr double kSign[2] = {1.0, -1.0};
    const int q = n + shift;
    return sinCos[q & 1] * kSign[(q & 2) >> 1];
  }
};

[[gnu::always_inline]] inline Quadrant QuadrantOf(double x) {
  const Reduced red = Reduce(x);
  return {{SinKernel(red.r), CosKernel(red.r)}, red.n};
}

[[gnu::always_inline]] inline double SinD(double x) { return std::fabs(x) < kTiny ? x : QuadrantOf(x).Part(0); }
[[gnu::always_inline]] inline double CosD(double x) { return std::fabs(x) < kTiny ? 1.0 : QuadrantOf(x).Part(1); }

// atan t for 0 <= t <= 1: atan(c) from the table plus atan((t - c) / (1 + t c)), c = i/8 nearest t.
[[gnu::always_inline]] inline double AtanUnit(double t) {
  if (t < kTiny) return t;
  const int i = static_cast<int>(t * 8 + 0.5);
  const double c = i * 0.125;
  const double u = (t - c) / (1 + t * c);
  const double z = u * u;
  const double poly = kAtan[0] + z * (kAtan[1] + z * (kAtan[2] + z * (kAtan[3] + z * kAtan[4])));
  return kAtanHi[i] + (kAtanLo[i] + (u + (u * z) * poly));
}

double AtanD(double x) {
  const double ax = std::fabs(x);
  if (ax != ax) return x + x;
  const double a = ax <= 1 ? AtanUnit(ax) : (kPio2Hi - AtanUnit(1 / ax)) + kPio2Lo;
  return std::copysign(a, x);
}

double Atan2D(double y, double x) {
  if (x != x || y != y) return x + y;
  const double ax = std::fabs(x), ay = std::fabs(y);
  const bool left = std::signbit(x);  // -0 counts as left of the origin, as in C
  double a;
  if (ay == 0) {
    a = left ? kPiHi : 0.0;
  } else if (ax == kInf && ay == kInf) {
    a = left ? 3 * kPio4 : kPio4;
  } else if (ax == kInf) {
    a = left ? kPiHi : 0.0;
  } else if (ax == 0 || ay == kInf) {
    a = kPio2Hi;
  } else {
    // The ratio of the smaller to the larger stays in 0..1 and cannot overflow.
    a = ay > ax ? (kPio2Hi - AtanUnit(ax / ay)) + kPio2Lo : AtanUnit(ay / ax);
    if (left) a = (kPiHi - a) + kPiLo;
  }
  return std::copysign(a, y);
}

double HypotD(double x, double y) {
  double a = std::fabs(x), b = std::fabs(y);
  if (a == kInf || b == kInf) return kInf;  // even beside a NaN, as in C
  if (a != a || b != b) return a + b;
  if (a < b) std::swap(a, b);
  if (b == 0 || a > b * 0x1p54) return a;
  // Powers of two keep the squares in range and scale back exactly.
  double scale = 1;
  if (a > 0x1p500) {
    a *= 0x1p-600;
    b *= 0x1p-600;
    scale = 0x1p600;
  } else if (b < 0x1p-500) {
    a *= 0x1p600;
    b *= 0x1p600;
    scale = 0x1p-600;
  }
  return std::sqrt(a * a + b * b) * scale;
}

// 2^y for |y| <= 1000 (callers clamp): a polynomial in the fraction times 2^k, exactly.
[[gnu::always_inline]] inline double Exp2D(double y) {
  const double k = (y + kToInt) - kToInt;
  const double f = y - k, f2 = f * f, f4 = f2 * f2;
  const double p = ((kExp2[0] + f * kExp2[1]) + f2 * (kExp2[2] + f * kExp2[3])) +
                   f4 * (((kExp2[4] + f * kExp2[5]) + f2 * (kExp2[6] + f * kExp2[7])) +
                         f4 * ((kExp2[8] + f * kExp2[9]) + f2 * (kExp2[10] + f * kExp2[11])));
  return p * FromBits(static_cast<std::uint64_t>(static_cast<int>(k) + 1023) << 52);
}

// log2 x for finite x > 0 that is normal in double (every float is).
[[gnu::always_inline]] inline double Log2D(double x) {
  const std::uint64_t bits = BitsOf(x);
  int e = static_cast<int>(bits >> 52) - 1023;
  double m = FromBits((bits & ((1ull << 52) - 1)) | (1023ull << 52));  // in [1, 2)
  if (m > 0x1.6a09e667f3bcdp+0) {  // sqrt(2)
    m *= 0.5;
    ++e;
  }
  const double s = (m - 1) / (m + 1), w = s * s, w2 = w * w;
  const double p = ((kLog[0] + w * kLog[1]) + w2 * (kLog[2] + w * kLog[3])) +
                   (w2 * w2) * ((kLog[4] + w * kLog[5]) + w2 * kLog[6]);
  const double ln = 2 * s + (s * w) * p;
  return e + (ln * kInvLn2Hi + ln * kInvLn2Lo);
}

}  // namespace

float FloatMath::Sin(float x) { return static_cast<float>(SinD(x)); }
float FloatMath::Cos(float x) { return static_cast<float>(CosD(x)); }
double FloatMath::Sin(double x) { return SinD(x); }
double FloatMath::Cos(double x) { return CosD(x); }

void FloatMath::SinCos(float x, float& s, float& c) {
  const double d = x;
  if (std::fabs(d) < kTiny) {
    s = x;
    c = 1;
    return;
  }
  const Quadrant q = QuadrantOf(d);
  s = static_cast<float>(q.Part(0));
  c = static_cast<float>(q.Part(1));
}

float FloatMath::Tan(float x) {
  const double d = x;
  if (std::fabs(d) < kTiny) return x;
  // sin/cos, or -cos/sin in odd quadrants.
  const Quadrant q = QuadrantOf(d);
  return static_cast<float>(q.Part(0) / q.Part(1));
}

float FloatMath::Atan(float x) { return static_cast<float>(AtanD(x)); }
float FloatMath::Atan2(float y, float x) { return static_cast<float>(Atan2D(y, x)); }
double FloatMath::Atan2(double y, double x) { return Atan2D(y, x); }

float FloatMath::Hypot(float x, float y) {
  const double a = x, b = y;
  if (std::fabs(a) == kInf || std::fabs(b) == kInf) return std::numeric_limits<float>::infinity();
  // Squares of floats are exact in double and their sum cannot overflow.
  return static_cast<float>(std::sqrt(a * a + b * b));
}

double FloatMath::Hypot(double x, double y) { return HypotD(x, y); }

float FloatMath::Exp2(float x) {
  if (x != x) return x + x;
  if (x > 200) return std::numeric_limits<float>::infinity();
  if (x < -200) return 0;
  return static_cast<float>(Exp2D(x));
}

float FloatMath::Pow(float x, float y) {
  if (y == 0 || x == 1) return 1;
  if (x != x || y != y) return x + y;
  constexpr float kInfF = std::numeric_limits<float>::infinity();
  const float ay = std::fabs(y);
  // Floats of 2^24 and more are even integers.
  const bool integer = ay >= 0x1p24f || std::floor(y) == y;
  const bool odd = integer && ay < 0x1p24f && (static_cast<std::int32_t>(y) & 1) != 0;
  if (x == 0) {
    if (y < 0) return odd ? std::copysign(kInfF, x) : kInfF;
    return odd ? x : 0.f;
  }
  const float ax = std::fabs(x);
  if (ay == kInfF) {
    if (ax == 1) return 1;  // x is -1
    return (ax < 1) == (y < 0) ? kInfF : 0.f;
  }
  if (ax == kInfF) {
    const float v = y < 0 ? 0.f : kInfF;
    return x < 0 && odd ? -v : v;
  }
  if (x < 0 && !integer) return std::numeric_limits<float>::quiet_NaN();
  double e = static_cast<double>(y) * Log2D(ax);
  // Beyond these the float result is 0 or infinite anyway.
  e = e > 300 ? 300 : (e < -300 ? -300 : e);
  const float v = static_cast<float>(Exp2D(e));
  return x < 0 && odd ? -v : v;
}

}  // namespace rw
