// Direction angle along a path.
#include "game/world/EntityPlacerBelongPath.h"

#include <algorithm>
#include <cmath>

#include "engine/MathUtil.h"
#include "game/world/ScenePath.h"

namespace rw {

float EntityPlacerBelongPath::ToPathDeg2D(std::span<const Vec3> nodeControlPoints, float percent,
                                          float percentOffset) {
  const auto at = [&](float x) { return PathPointOnControlPoints(nodeControlPoints, x); };
  const float p = std::max(percent, 0.f);
  const float off = percentOffset;
  const bool atStart = MathUtil::Approximately(p, 0, off);
  const bool atEnd = MathUtil::Approximately(p, 1, off);
  Vec3 d;
  if ((atStart && off > 0) || (atEnd && off < 0)) {
    d = at(p + off) - at(p);
  } else if ((atStart && off < 0) || (atEnd && off > 0)) {
    d = at(p) - at(p - off);
  } else {
    d = at(p + off) - at(p - off);
  }
  return std::atan2(d.y, d.x);
}

}  // namespace rw
