// The path rule: control points from nodes and points along them.
#include "game/world/ScenePath.h"

#include "engine/ConstantSpeedSpline.h"
#include "engine/Log.h"

namespace rw {

// Turns path nodes into spline control points by adding one extra point at each end, which gives
// the first and last sections the neighbours they need, and evaluates points through the spline.
std::vector<Vec3> PathControlPoints(std::span<const Vec3> nodes) {
  const size_t k = nodes.size();
  if (k < 2) {
    Log::Warning("A path needs at least 2 nodes.");
    return std::vector<Vec3>(k == 1 ? 3 : 0, k == 1 ? nodes[0] : Vec3{});
  }
  std::vector<Vec3> c(k + 2);
  for (size_t i = 0; i < k; ++i) c[i + 1] = nodes[i];
  if (Vec3::ApproxEqual(nodes[0], nodes[k - 1])) {
    // Closed: run on through the joint.
    c[0] = nodes[k - 2];
    c[k + 1] = nodes[1];
  } else {
    // Continues the end sections in a straight line: nodes at x = 0, 2, 3 get extra points at -2
    // and 4.
    c[0] = nodes[0] + (nodes[0] - nodes[1]);
    c[k + 1] = nodes[k - 1] + (nodes[k - 1] - nodes[k - 2]);
  }
  return c;
}

Vec3 PathPointOnControlPoints(std::span<const Vec3> nodeControlPoints, float percent) {
  return ConstantSpeedSpline::PointOnControlPoints(nodeControlPoints, percent);
}

// Rebuilds the control points on each call; for many samples, build them once and use
// PathPointOnControlPoints.
Vec3 PathPoint(std::span<const Vec3> nodes, float percent) {
  return PathPointOnControlPoints(PathControlPoints(nodes), percent);
}

}  // namespace rw
