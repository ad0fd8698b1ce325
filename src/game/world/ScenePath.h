// A path of the play field (ordered node positions) and the path rule on node lists: a uniform
// Catmull-Rom curve through the nodes, each section an equal share of the percent range.
#pragma once

#include <span>
#include <vector>

#include "engine/Vector.h"

namespace rw {

class ScenePath {
 public:
  ScenePath() = default;
  explicit ScenePath(std::vector<Vec3> nodes) : _nodes(std::move(nodes)) {}

  const std::vector<Vec3>& Nodes() const { return _nodes; }
  void SetNodes(std::vector<Vec3> nodes) { _nodes = std::move(nodes); }

 private:
  std::vector<Vec3> _nodes;
};

// k + 2 control points for k >= 2 nodes: the ends mirrored, or wrapped when the last node is the
// first. Fewer than 2 nodes is a broken path: it logs a warning and gives a list that evaluates to
// the only node (or the origin).
std::vector<Vec3> PathControlPoints(std::span<const Vec3> nodes);

// The point at `percent` (0 first node, 1 last node; not clamped: above 1 the last section goes
// on, below 0 the first section is extended backwards).
Vec3 PathPointOnControlPoints(std::span<const Vec3> nodeControlPoints, float percent);

Vec3 PathPoint(std::span<const Vec3> nodes, float percent);

}  // namespace rw
