// Small static maths helpers.
#include "engine/MathUtil.h"

#include <cmath>

namespace rw {

// Compares floats within a tolerance and finds where a line meets a plane.
bool MathUtil::Approximately(float a, float b, float capacity) {
  return std::fabs(a - b) < std::fabs(capacity);
}

Vec3 MathUtil::IntersectionBetweenVectorAndPlace(Vec3 planeUp, Vec3 planePos, Vec3 vectorStart,
                                                 Vec3 vectorForward) {
  // Solves Dot(planeUp, start + forward * distance) = Dot(planeUp, planePos); distance counts
  // lengths of vectorForward, which needn't be a unit vector.
  const float distance = (Vec3::Dot(planeUp, planePos) - Vec3::Dot(planeUp, vectorStart)) /
                         Vec3::Dot(planeUp, vectorForward);
  return vectorStart + vectorForward * distance;
}

}  // namespace rw
