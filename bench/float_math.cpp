// Figures for the game's own maths functions beside the platform's libm, per call, over inputs of
// the sizes the game uses (angles, directions, ease times) and, for sine, huge arguments.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/FloatMath.h"

namespace rw {
namespace {

// Times FloatMath functions against their library counterparts on identical input: both halves of
// a pair use the same range, the same generated arrays and the same loop, so their figures differ
// by the function called. Unary and Binary build the arrays before the timed loop and pass each
// result to DoNotOptimize, which keeps the compiler from dropping the call. The small functions
// below pick a range and a lambda. One benchmark iteration is a pass over 4096 inputs, so the
// printed time is for the pass and the cost of one call comes from the items rate.
constexpr int kInputs = 4096;

// Deterministic inputs spread over [lo, hi].
std::vector<float> Inputs(float lo, float hi, unsigned seed) {
  std::vector<float> v(kInputs);
  unsigned s = seed;
  for (float& x : v) {
    // Unsigned wrap-around is the modulus here. The top 24 bits fit a float exactly, and 2^-24
    // scales them below 1. Seed 1 gives s = 1015568748, s >> 8 = 3967065, a fraction of 0.2365,
    // which is about -6.62 in the range of two turns either way.
    s = s * 1664525u + 1013904223u;
    x = lo + (hi - lo) * static_cast<float>(s >> 8) * 0x1p-24f;
  }
  return v;
}

template <typename F>
void Unary(benchmark::State& state, float lo, float hi, F f) {
  const std::vector<float> xs = Inputs(lo, hi, 1);
  for (auto _ : state)
    for (float x : xs) benchmark::DoNotOptimize(f(x));
  state.SetItemsProcessed(state.iterations() * kInputs);
}

template <typename F>
void Binary(benchmark::State& state, float lo, float hi, F f) {
  // The seeds must differ: with one seed x would equal y in every pair, and Atan2 would see
  // nothing but the diagonal.
  const std::vector<float> xs = Inputs(lo, hi, 1), ys = Inputs(lo, hi, 2);
  for (auto _ : state)
    for (int i = 0; i < kInputs; ++i) benchmark::DoNotOptimize(f(xs[i], ys[i]));
  state.SetItemsProcessed(state.iterations() * kInputs);
}

constexpr float kAngle = 12.566371f;  // two turns either way

void BM_Sin_Ours(benchmark::State& s) { Unary(s, -kAngle, kAngle, [](float x) { return FloatMath::Sin(x); }); }
// A float argument picks the float overload of std::sin, so this is the single-precision cost.
void BM_Sin_Libm(benchmark::State& s) { Unary(s, -kAngle, kAngle, [](float x) { return std::sin(x); }); }
void BM_Cos_Ours(benchmark::State& s) { Unary(s, -kAngle, kAngle, [](float x) { return FloatMath::Cos(x); }); }
void BM_Cos_Libm(benchmark::State& s) { Unary(s, -kAngle, kAngle, [](float x) { return std::cos(x); }); }
void BM_SinCos_Ours(benchmark::State& s) {
  Unary(s, -kAngle, kAngle, [](float x) {
    float sn, cs;
    FloatMath::SinCos(x, sn, cs);
    // The sum uses both outputs, so neither can be optimised away.
    return sn + cs;
  });
}
void BM_SinCos_Libm(benchmark::State& s) {
  Unary(s, -kAngle, kAngle, [](float x) {
    float sn, cs;
    // sincosf is an extension, not standard C++, so this needs a libm that provides it.
    sincosf(x, &sn, &cs);
    return sn + cs;
  });
}
// Stays short of the pole at pi/2 (about 1.5708); tan(1.5) is about 14.1.
void BM_Tan_Ours(benchmark::State& s) { Unary(s, -1.5f, 1.5f, [](float x) { return FloatMath::Tan(x); }); }
void BM_Tan_Libm(benchmark::State& s) { Unary(s, -1.5f, 1.5f, [](float x) { return std::tan(x); }); }
void BM_Atan_Ours(benchmark::State& s) { Unary(s, -50, 50, [](float x) { return FloatMath::Atan(x); }); }
void BM_Atan_Libm(benchmark::State& s) { Unary(s, -50, 50, [](float x) { return std::atan(x); }); }
void BM_Atan2_Ours(benchmark::State& s) { Binary(s, -10, 10, [](float y, float x) { return FloatMath::Atan2(y, x); }); }
void BM_Atan2_Libm(benchmark::State& s) { Binary(s, -10, 10, [](float y, float x) { return std::atan2(y, x); }); }
void BM_Hypot_Ours(benchmark::State& s) { Binary(s, -10, 10, [](float x, float y) { return FloatMath::Hypot(x, y); }); }
void BM_Hypot_Libm(benchmark::State& s) { Binary(s, -10, 10, [](float x, float y) { return std::hypot(x, y); }); }
void BM_Exp2_Ours(benchmark::State& s) { Unary(s, -10, 0, [](float x) { return FloatMath::Exp2(x); }); }
void BM_Exp2_Libm(benchmark::State& s) { Unary(s, -10, 0, [](float x) { return std::exp2(x); }); }
// Both arguments share the range, so its low end must stay above zero: a negative base with a
// fractional exponent gives NaN.
void BM_Pow_Ours(benchmark::State& s) { Binary(s, 0.01f, 2, [](float x, float y) { return FloatMath::Pow(x, y); }); }
void BM_Pow_Libm(benchmark::State& s) { Binary(s, 0.01f, 2, [](float x, float y) { return std::pow(x, y); }); }
// Beyond 2^20 the reduction works on the bits of 2/pi.
void BM_SinHuge_Ours(benchmark::State& s) { Unary(s, 1e7f, 1e30f, [](float x) { return FloatMath::Sin(x); }); }
// The spread is linear, so about 99% of these inputs lie above 1e28, not near 1e7.
void BM_SinHuge_Libm(benchmark::State& s) { Unary(s, 1e7f, 1e30f, [](float x) { return std::sin(x); }); }
// The double forms, which the drawing code uses.
void BM_SinDouble_Ours(benchmark::State& s) { Unary(s, -kAngle, kAngle, [](float x) { return FloatMath::Sin(static_cast<double>(x)); }); }
void BM_SinDouble_Libm(benchmark::State& s) { Unary(s, -kAngle, kAngle, [](float x) { return std::sin(static_cast<double>(x)); }); }

BENCHMARK(BM_Sin_Ours);
BENCHMARK(BM_Sin_Libm);
BENCHMARK(BM_Cos_Ours);
BENCHMARK(BM_Cos_Libm);
BENCHMARK(BM_SinCos_Ours);
BENCHMARK(BM_SinCos_Libm);
BENCHMARK(BM_Tan_Ours);
BENCHMARK(BM_Tan_Libm);
BENCHMARK(BM_Atan_Ours);
BENCHMARK(BM_Atan_Libm);
BENCHMARK(BM_Atan2_Ours);
BENCHMARK(BM_Atan2_Libm);
BENCHMARK(BM_Hypot_Ours);
BENCHMARK(BM_Hypot_Libm);
BENCHMARK(BM_Exp2_Ours);
BENCHMARK(BM_Exp2_Libm);
BENCHMARK(BM_Pow_Ours);
BENCHMARK(BM_Pow_Libm);
BENCHMARK(BM_SinHuge_Ours);
BENCHMARK(BM_SinHuge_Libm);
BENCHMARK(BM_SinDouble_Ours);
BENCHMARK(BM_SinDouble_Libm);

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
