// Places entities along a path; holds the direction angle of the path rule (the player turns by it too).
#pragma once

#include <span>

#include "engine/Vector.h"

namespace rw {

class EntityPlacerBelongPath {
 public:
  // Direction of the path at `percent`, in radians, from two points `percentOffset` apart: a
  // positive offset faces increasing percent, a negative one the other way. Within |offset| of
  // either end a one-sided difference keeps both samples on the path. Negative percents count as 0.
  static float ToPathDeg2D(std::span<const Vec3> nodeControlPoints, float percent, float percentOffset);
};

}  // namespace rw
