// The game's one global seedable random generator (xoshiro128**, same sequence on every platform).
#pragma once

#include <cstdint>

namespace rw {

class Random {
 public:
  static void Seed(uint32_t seed);
  // Whole number in [min, max); min when the range is empty.
  static int Range(int min, int max);
  // Float in [min, max], both ends included.
  static float Range(float min, float max);
  // 0..1, both ends included.
  static float Value();

 private:
  static uint32_t Next();
  static uint32_t s_state[4];
};

}  // namespace rw
