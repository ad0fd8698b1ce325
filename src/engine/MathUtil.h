// Small static maths helpers used by the path code and the game's placement rules.
#pragma once

#include "engine/Vector.h"

namespace rw {

class MathUtil {
 public:
  // |a - b| < |capacity|; strict, so a capacity of 0 never matches.
  static bool Approximately(float a, float b, float capacity);

  static Vec2 xy(Vec3 v) { return {v.x, v.y}; }

  // Where the line through vectorStart along vectorForward meets the plane through planePos with
  // normal planeUp. A line parallel to the plane divides by zero; callers never ask for one.
  static Vec3 IntersectionBetweenVectorAndPlace(Vec3 planeUp, Vec3 planePos, Vec3 vectorStart,
                                                Vec3 vectorForward);
};

}  // namespace rw
