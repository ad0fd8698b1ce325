// xoshiro128** seeded through splitmix32.
#include "engine/Random.h"

namespace rw {

// Holds the four state words that every draw shares and advances through Next, so one extra draw
// anywhere shifts all later results. Until Seed runs, these words give a fixed sequence.
uint32_t Random::s_state[4] = {0x9e3779b9u, 0x243f6a88u, 0xb7e15162u, 0x85a308d3u};

namespace {
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
uint32_t SplitMix(uint32_t& z) {
  z += 0x9e3779b9u;
  uint32_t r = z;
  r = (r ^ (r >> 16)) * 0x85ebca6bu;
  r = (r ^ (r >> 13)) * 0xc2b2ae35u;
  return r ^ (r >> 16);
}
}  // namespace

void Random::Seed(uint32_t seed) {
  // SplitMix advances seed by reference and mixes one-to-one, so the four words differ and can't
  // all be zero, a state the generator would never leave.
  for (auto& s : s_state) s = SplitMix(seed);
}

uint32_t Random::Next() {
  const uint32_t result = Rotl(s_state[1] * 5, 7) * 9;
  const uint32_t t = s_state[1] << 9;
  s_state[2] ^= s_state[0];
  s_state[3] ^= s_state[1];
  s_state[1] ^= s_state[2];
  s_state[0] ^= s_state[3];
  s_state[2] ^= t;
  s_state[3] = Rotl(s_state[3], 11);
  return result;
}

int Random::Range(int min, int max) {
  // An empty range returns without drawing, so the sequence doesn't advance.
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Multiply-shift keeps the result unbiased enough for play and free of modulo patterns.
  const uint64_t r = (static_cast<uint64_t>(Next()) * span) >> 32;
  // With a span of 6, a draw of 0x80000000 gives r = 3; r stays below span.
  return static_cast<int>(min + static_cast<int64_t>(r));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 reach 1.0 exactly.
  return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1);
}

float Random::Range(float min, float max) {
  const float v = Value();
  // Returns max itself, since min + (max - min) can round to a neighbouring value.
  if (v >= 1.f) return max;
  return min + (max - min) * v;
}

}  // namespace rw
