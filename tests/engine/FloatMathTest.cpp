// The game's own maths functions against a long double reference: a dense sweep and the hard inputs
// (near multiples of pi/2, huge arguments, subnormals), C's rules for zeros, infinities and NaN, the
// symmetries the engine relies on, and the exact bits every build must reproduce.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/FloatMath.h"

namespace rw {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr long double kPiL = 3.141592653589793238462643383279502884L;

std::uint32_t Bits(float x) {
  std::uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

float FromBits(std::uint32_t b) {
  float x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

// Distance from the exact value, in units of the last place of a float of the exact value's size.
double UlpError(float got, long double exact) {
  if (std::isnan(exact)) return std::isnan(got) ? 0 : INFINITY;
  const float nearest = static_cast<float>(exact);
  if (std::isinf(nearest) || std::isinf(got)) return got == nearest ? 0 : INFINITY;
  int e = 0;
  std::frexp(static_cast<double>(exact), &e);  // |exact| in [2^(e-1), 2^e)
  const long double ulp = std::ldexp(1.0L, std::max(e - 24, -149));
  return static_cast<double>(std::fabs(static_cast<long double>(got) - exact) / ulp);
}

// Results to within this of half an ulp are rounded the nearest way but for a tie too close to call;
// an exhaustive run over every float found at most two results per function not correctly rounded.
constexpr double kNearlyHalfUlp = 0.5001;

struct Accuracy {
  double maxError = 0;
  float worstInput = 0, worstSecond = 0;
  int notNearest = 0;
  int count = 0;
  void Add(float got, long double exact, float x, float y = 0) {
    ++count;
    const double e = UlpError(got, exact);
    if (e > maxError) {
      maxError = e;
      worstInput = x;
      worstSecond = y;
    }
    if (!std::isnan(got) && Bits(got) != Bits(static_cast<float>(exact))) ++notNearest;
  }
};

void ExpectNearlyCorrectlyRounded(const Accuracy& a, const char* name) {
  SCOPED_TRACE(name);
  EXPECT_GT(a.count, 0);
  EXPECT_LE(a.maxError, kNearlyHalfUlp) << "at " << std::hexfloat << a.worstInput << ", " << a.worstSecond;
  EXPECT_LE(a.notNearest, 1) << "of " << a.count;
}

struct Unary {
  const char* name;
  float (*f)(float);
  long double (*exact)(long double);
  float maxInput;  // larger inputs only overflow
};

const Unary kUnary[] = {
    {"Sin", [](float x) { return FloatMath::Sin(x); }, [](long double x) { return sinl(x); }, kInf},
    {"Cos", [](float x) { return FloatMath::Cos(x); }, [](long double x) { return cosl(x); }, kInf},
    {"Tan", [](float x) { return FloatMath::Tan(x); }, [](long double x) { return tanl(x); }, kInf},
    {"Atan", [](float x) { return FloatMath::Atan(x); }, [](long double x) { return atanl(x); }, kInf},
    {"Exp2", [](float x) { return FloatMath::Exp2(x); }, [](long double x) { return exp2l(x); }, 130},
};

// Dense where the game's angles live, then a stride through every finite float of both signs:
// subnormals, every binade, the largest arguments.
std::vector<float> SweepInputs() {
  std::vector<float> xs;
  constexpr int kDense = 200000;
  for (int i = 0; i <= kDense; ++i) xs.push_back(static_cast<float>(-8 * kPiL + 16 * kPiL * i / kDense));
  for (std::uint64_t b = 1; b < 0x7f800000u; b += 4099) {
    xs.push_back(FromBits(static_cast<std::uint32_t>(b)));
    xs.push_back(-FromBits(static_cast<std::uint32_t>(b)));
  }
  return xs;
}

TEST(FloatMath, SweepIsCorrectlyRoundedButForRareTiesAndNeverAnUlpOff) {
  const std::vector<float> xs = SweepInputs();
  for (const Unary& fn : kUnary) {
    Accuracy a;
    for (float x : xs)
      if (x <= fn.maxInput) a.Add(fn.f(x), fn.exact(x), x);
    ExpectNearlyCorrectlyRounded(a, fn.name);
  }
}

// Inputs where a loose reduction loses its digits: the floats nearest a multiple of pi/2 (the first
// three rows were found by a search through every float), the reduction's own boundaries, the
// extremes of the float range.
TEST(FloatMath, HardArgumentsOfTheTrigonometricFunctions) {
  std::vector<float> hard = {
      0x1.f37c8ap+95f, 0x1.f37c8ap+96f, 0x1.47d0fep+34f, 0x1.47d0fep+35f, 0x1.f9cbe2p+7f, 0x1.f9cbe2p+8f,
      0x1.32ede2p+85f, 0x1.628d4cp+40f, 0x1.13093p+76f,
      0x1p20f, 0x1.fffffep19f,       // where the reduction changes method
      0x1p-27f, 0x1.fffffep-28f,     // where sin x is x
      std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
      std::numeric_limits<float>::denorm_min(), 0x1.fffffcp-127f,  // smallest and largest subnormal
  };
  for (long double k : {1.0L, 2.0L, 3.0L, 4.0L, 5.0L, 7.0L, 8.0L, 100.0L, 1000.0L, 12345.0L, 100000.0L,
                        1048575.0L, 1048576.0L, 1048577.0L, 1e7L, 3e9L})
    hard.push_back(static_cast<float>(k * kPiL / 2));
  hard.push_back(static_cast<float>(kPiL / 4));
  for (const Unary& fn : kUnary) {
    if (fn.maxInput != kInf) continue;
    Accuracy a;
    for (float h : hard) {
      // The input itself and its neighbours, both signs.
      float x = std::nextafter(std::nextafter(h, 0.f), 0.f);
      for (int i = 0; i < 5; ++i, x = std::nextafter(x, kInf)) {
        a.Add(fn.f(x), fn.exact(x), x);
        a.Add(fn.f(-x), fn.exact(-x), -x);
      }
    }
    ExpectNearlyCorrectlyRounded(a, fn.name);
  }
}

TEST(FloatMath, ZerosInfinitiesAndNaNFollowC) {
  const float pio2 = static_cast<float>(kPiL / 2);
  const struct {
    const char* call;
    float got, expected;
  } cases[] = {
      {"Sin(+0)", FloatMath::Sin(0.f), 0.f},          {"Sin(-0)", FloatMath::Sin(-0.f), -0.f},
      {"Sin(inf)", FloatMath::Sin(kInf), kNaN},       {"Sin(-inf)", FloatMath::Sin(-kInf), kNaN},
      {"Sin(NaN)", FloatMath::Sin(kNaN), kNaN},       {"Cos(-0)", FloatMath::Cos(-0.f), 1.f},
      {"Cos(inf)", FloatMath::Cos(kInf), kNaN},       {"Cos(NaN)", FloatMath::Cos(kNaN), kNaN},
      {"Tan(-0)", FloatMath::Tan(-0.f), -0.f},        {"Tan(-inf)", FloatMath::Tan(-kInf), kNaN},
      {"Atan(-0)", FloatMath::Atan(-0.f), -0.f},      {"Atan(inf)", FloatMath::Atan(kInf), pio2},
      {"Atan(-inf)", FloatMath::Atan(-kInf), -pio2},  {"Atan(NaN)", FloatMath::Atan(kNaN), kNaN},
      {"Exp2(-0)", FloatMath::Exp2(-0.f), 1.f},       {"Exp2(-inf)", FloatMath::Exp2(-kInf), 0.f},
      {"Exp2(inf)", FloatMath::Exp2(kInf), kInf},     {"Exp2(NaN)", FloatMath::Exp2(kNaN), kNaN},
      {"Exp2(128)", FloatMath::Exp2(128), kInf},      {"Exp2(127)", FloatMath::Exp2(127), 0x1p127f},
      {"Exp2(-149)", FloatMath::Exp2(-149), 0x1p-149f}, {"Exp2(-150)", FloatMath::Exp2(-150), 0.f},  // a tie, to even
      {"Hypot(inf, NaN)", FloatMath::Hypot(kInf, kNaN), kInf},
      {"Hypot(NaN, -inf)", FloatMath::Hypot(kNaN, -kInf), kInf},
      {"Hypot(NaN, 1)", FloatMath::Hypot(kNaN, 1), kNaN},
      {"Hypot(-0, -0)", FloatMath::Hypot(-0.f, -0.f), 0.f},
      {"Hypot(-3, 4)", FloatMath::Hypot(-3.f, 4.f), 5.f},
      {"Hypot(max, max)", FloatMath::Hypot(std::numeric_limits<float>::max(), std::numeric_limits<float>::max()), kInf},
      {"Hypot(min subnormal x2)", FloatMath::Hypot(0x1p-149f, 0x1p-149f), 0x1p-149f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(c.got)) << c.got;
    else
      EXPECT_EQ(Bits(c.got), Bits(c.expected)) << std::hexfloat << c.got;
  }
}

TEST(FloatMath, Atan2AndPowFollowCsSpecialCases) {
  const float pi = static_cast<float>(kPiL), pio2 = static_cast<float>(kPiL / 2);
  const float pio4 = static_cast<float>(kPiL / 4), threePio4 = static_cast<float>(3 * kPiL / 4);
  const struct {
    char fn;  // 'a' Atan2(a, b), 'p' Pow(a, b)
    float a, b, expected;
  } cases[] = {
      {'a', 0.f, 0.f, 0.f},      {'a', -0.f, 0.f, -0.f},     {'a', 0.f, -0.f, pi},      {'a', -0.f, -0.f, -pi},
      {'a', 0.f, -1, pi},        {'a', -0.f, -1, -pi},       {'a', -0.f, 1, -0.f},      {'a', 1, 0.f, pio2},
      {'a', -1, -0.f, -pio2},    {'a', 1, -kInf, pi},        {'a', -1, -kInf, -pi},     {'a', -1, kInf, -0.f},
      {'a', kInf, 1, pio2},      {'a', -kInf, -1, -pio2},    {'a', kInf, kInf, pio4},   {'a', -kInf, -kInf, -threePio4},
      {'a', kInf, -kInf, threePio4}, {'a', kNaN, 1, kNaN},   {'a', 1, kNaN, kNaN},      {'a', 1, 1, pio4},
      {'a', -1, -1, -threePio4}, {'a', 1e-38f, -1e38f, pi},  {'a', 1e38f, 1e-38f, pio2},
      {'p', kNaN, 0.f, 1},       {'p', kNaN, -0.f, 1},       {'p', 1, kNaN, 1},         {'p', 1, -kInf, 1},
      {'p', -1, kInf, 1},        {'p', -1, -kInf, 1},        {'p', 0.f, -3, kInf},      {'p', -0.f, -3, -kInf},
      {'p', -0.f, -2, kInf},     {'p', 0.f, -0.5f, kInf},    {'p', -0.f, 3, -0.f},      {'p', -0.f, 2, 0.f},
      {'p', -0.f, 0.5f, 0.f},    {'p', 0.5f, -kInf, kInf},   {'p', 2, -kInf, 0.f},      {'p', 0.5f, kInf, 0.f},
      {'p', -2, kInf, kInf},     {'p', -kInf, -3, -0.f},     {'p', -kInf, -2, 0.f},     {'p', -kInf, 3, -kInf},
      {'p', -kInf, 2, kInf},     {'p', kInf, -1, 0.f},       {'p', kInf, 0.5f, kInf},   {'p', -2, 0.5f, kNaN},
      {'p', -2, 3, -8},          {'p', -2, 2, 4},            {'p', 2, 10, 1024},        {'p', -8, 1e30f, kInf},
      {'p', kNaN, 1, kNaN},      {'p', 2, kNaN, kNaN},       {'p', 0.5f, 200, 0.f},     {'p', -0.5f, 201, -0.f},
      {'p', 2, 128, kInf},       {'p', 2, -149, 0x1p-149f},  {'p', 4, 0.5f, 2},         {'p', 0x1p-149f, -1, kInf},
  };
  for (const auto& c : cases) {
    const float got = c.fn == 'a' ? FloatMath::Atan2(c.a, c.b) : FloatMath::Pow(c.a, c.b);
    SCOPED_TRACE(std::string(c.fn == 'a' ? "Atan2(" : "Pow(") + std::to_string(c.a) + ", " + std::to_string(c.b) + ")");
    if (std::isnan(c.expected))
      EXPECT_TRUE(std::isnan(got)) << got;
    else
      EXPECT_EQ(Bits(got), Bits(c.expected)) << std::hexfloat << got;
  }
}

// Magnitudes from subnormal to huge and the game's own range, both signs.
std::vector<float> PairAxis() {
  std::vector<float> v;
  for (int e = -149; e <= 127; e += 3) v.push_back(std::ldexp(1.2345678f, e));
  for (int i = 1; i <= 400; ++i) v.push_back(static_cast<float>(i) * 0.0371f);
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) v.push_back(-v[i]);
  return v;
}

TEST(FloatMath, Atan2HypotAndPowAreCorrectlyRoundedButForRareTies) {
  const std::vector<float> axis = PairAxis();
  Accuracy atan2, hypot, pow;
  for (float y : axis)
    for (float x : axis) {
      atan2.Add(FloatMath::Atan2(y, x), atan2l(y, x), y, x);
      hypot.Add(FloatMath::Hypot(x, y), sqrtl(static_cast<long double>(x) * x + static_cast<long double>(y) * y), x, y);
      // Positive bases; exponents in the range where the result is a finite float or just past it.
      const float base = std::fabs(x), e = y * 0.25f;
      if (std::fabs(e) < 200) pow.Add(FloatMath::Pow(base, e), powl(base, e), base, e);
    }
  ExpectNearlyCorrectlyRounded(atan2, "Atan2");
  ExpectNearlyCorrectlyRounded(hypot, "Hypot");
  ExpectNearlyCorrectlyRounded(pow, "Pow");
}

// The engine takes SinCos for a Sin and a Cos of the same angle, and mirrors angles freely.
TEST(FloatMath, SinCosMatchesSinAndCosAndSignsMirror) {
  for (float x : SweepInputs()) {
    float s = 0, c = 0;
    FloatMath::SinCos(x, s, c);
    ASSERT_EQ(Bits(s), Bits(FloatMath::Sin(x))) << std::hexfloat << x;
    ASSERT_EQ(Bits(c), Bits(FloatMath::Cos(x))) << std::hexfloat << x;
    ASSERT_EQ(Bits(FloatMath::Sin(-x)), Bits(-FloatMath::Sin(x))) << std::hexfloat << x;
    ASSERT_EQ(Bits(FloatMath::Cos(-x)), Bits(FloatMath::Cos(x))) << std::hexfloat << x;
    ASSERT_EQ(Bits(FloatMath::Tan(-x)), Bits(-FloatMath::Tan(x))) << std::hexfloat << x;
    ASSERT_EQ(Bits(FloatMath::Atan(-x)), Bits(-FloatMath::Atan(x))) << std::hexfloat << x;
  }
}

// Distance in ulps of a double of the exact value's size.
double DoubleUlpError(double got, long double exact) {
  if (std::isnan(exact)) return std::isnan(got) ? 0 : INFINITY;
  int e = 0;
  std::frexp(static_cast<double>(exact), &e);
  return static_cast<double>(std::fabs(got - exact) / std::ldexp(1.0L, std::max(e - 53, -1074)));
}

TEST(FloatMath, DoubleFormsAreWithinThreeUlps) {
  std::uint64_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return seed;
  };
  double worstSin = 0, worstCos = 0, worstAtan2 = 0, worstHypot = 0;
  for (int i = 0; i < 300000; ++i) {
    // Mostly drawing-sized arguments, every tenth from anywhere in the double range.
    const std::uint64_t r = next();
    double x;
    if (i % 10 == 0) {
      const std::uint64_t b = r & 0x7fefffffffffffffull;
      std::memcpy(&x, &b, sizeof x);
    } else {
      x = std::ldexp(static_cast<double>(r >> 11) * 0x1p-53, static_cast<int>(next() % 24) - 12);
    }
    if (r & 1) x = -x;
    const double y = std::ldexp(static_cast<double>(next() >> 11) * 0x1p-53, static_cast<int>(next() % 40) - 20);
    worstSin = std::max(worstSin, DoubleUlpError(FloatMath::Sin(x), sinl(x)));
    worstCos = std::max(worstCos, DoubleUlpError(FloatMath::Cos(x), cosl(x)));
    worstAtan2 = std::max(worstAtan2, DoubleUlpError(FloatMath::Atan2(y, x), atan2l(y, x)));
    worstHypot = std::max(worstHypot, DoubleUlpError(FloatMath::Hypot(x, y), hypotl(x, y)));
  }
  EXPECT_LE(worstSin, 3);
  EXPECT_LE(worstCos, 3);
  EXPECT_LE(worstAtan2, 3);
  EXPECT_LE(worstHypot, 3);
  constexpr double kInfD = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(std::signbit(FloatMath::Sin(-0.0)));
  EXPECT_TRUE(std::isnan(FloatMath::Cos(kInfD)));
  EXPECT_EQ(FloatMath::Hypot(kInfD, std::nan("")), kInfD);
  EXPECT_DOUBLE_EQ(FloatMath::Hypot(3e300, 4e300), 5e300);  // no overflow on the way
  EXPECT_DOUBLE_EQ(FloatMath::Hypot(3e-310, 4e-310), 5e-310);
  EXPECT_EQ(FloatMath::Atan2(-0.0, -1.0), -static_cast<double>(kPiL));
}

// FNV-1a over the result bits of a fixed sweep. Every build - native or WebAssembly, any compiler -
// must compute these; a change of coefficients on purpose changes them with it. The double forms
// share the reduction and the kernels and show every bit of them, where a float result would hide
// a difference in the last bits of double arithmetic.
std::uint64_t Digest(auto f) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint64_t b = 0; b < 0x100000000ull; b += 65521) {
    const auto r = f(FromBits(static_cast<std::uint32_t>(b)), FromBits(static_cast<std::uint32_t>(b * 2654435761u)));
    std::uint64_t bits = 0;
    std::memcpy(&bits, &r, sizeof r);
    // NaN bits are not specified (WebAssembly may set any): every NaN counts as one.
    h = (h ^ (std::isnan(r) ? 1 : bits)) * 1099511628211ull;
  }
  return h;
}

// A double between floats, so that the double forms see inputs no float gives them.
double Between(float x) { return static_cast<double>(x) * (1 + 0x1p-30); }

TEST(FloatMath, EveryBuildComputesTheseExactBits) {
  const struct {
    const char* name;
    std::uint64_t got, expected;
  } cases[] = {
      {"Sin", Digest([](float x, float) { return FloatMath::Sin(x); }), 0xad85c14daaaf82a3ull},
      {"Cos", Digest([](float x, float) { return FloatMath::Cos(x); }), 0x2d568f69905f0d99ull},
      {"Tan", Digest([](float x, float) { return FloatMath::Tan(x); }), 0xf208a084bc43c758ull},
      {"Atan", Digest([](float x, float) { return FloatMath::Atan(x); }), 0x945b19595662efedull},
      {"Atan2", Digest([](float x, float y) { return FloatMath::Atan2(y, x); }), 0xe12daf9d021680f3ull},
      {"Hypot", Digest([](float x, float y) { return FloatMath::Hypot(x, y); }), 0x9a3584e13dd4631aull},
      {"Exp2", Digest([](float x, float) { return FloatMath::Exp2(x); }), 0x6dc689773a83720bull},
      {"Pow", Digest([](float x, float y) { return FloatMath::Pow(x, y); }), 0x5e46ff6eccec8c16ull},
      {"Sin double", Digest([](float x, float) { return FloatMath::Sin(Between(x)); }), 0xf2ba1a4d3c84101eull},
      {"Cos double", Digest([](float x, float) { return FloatMath::Cos(Between(x)); }), 0x2990884eb8e51570ull},
      {"Atan2 double", Digest([](float x, float y) { return FloatMath::Atan2(Between(y), Between(x)); }), 0xc575f8823100d7c0ull},
      {"Hypot double", Digest([](float x, float y) { return FloatMath::Hypot(Between(x), Between(y)); }), 0x71510f6022e87418ull},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name << ": 0x" << std::hex << c.got;
}

}  // namespace
}  // namespace rw
