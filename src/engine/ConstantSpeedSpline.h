// Catmull-Rom curve through a node list, re-parameterised by arc length so that a linear ratio
// moves along it at constant speed. Also holds the section formula the path rule shares.
#pragma once

#include <span>
#include <vector>

#include "engine/Vector.h"

namespace rw {

class ConstantSpeedSpline {
 public:
  // Arc-length samples per section: enough that the speed of a linear ratio varies by well under
  // 1 % even on tight bends.
  static constexpr int kSamplesPerSection = 256;

  ConstantSpeedSpline() = default;
  explicit ConstantSpeedSpline(std::span<const Vec3> nodes) { Build(nodes); }

  // Control points [N0, N0, N1, ..., Nk-1, Nk-1] and the arc-length table. Allocates; call once.
  void Build(std::span<const Vec3> nodes);

  // Position at fraction `ratio` of the arc length. ratio >= 1 gives the last node, ratio <= 0
  // the first. Does not allocate.
  Vec3 point(float ratio) const;

  float Length() const { return _cumulativeLength.empty() ? 0.f : _cumulativeLength.back(); }
  bool Empty() const { return _controlPoints.empty(); }
  const std::vector<Vec3>& ControlPoints() const { return _controlPoints; }

  // Uniform Catmull-Rom over a control-point list C (m entries, m - 3 sections, each an equal share
  // of t). t is not clamped above 1 (the last section's cubic goes on); below 0 the first section is
  // extended the same way rather than read out of range. Fewer than 4 control points: the first
  // one, or the origin when there is none.
  static Vec3 PointOnControlPoints(std::span<const Vec3> controlPoints, float t);

 private:
  std::vector<Vec3> _controlPoints;
  // _cumulativeLength[j] = arc length from the start to parameter j / (sections * samples).
  std::vector<float> _cumulativeLength;
};

}  // namespace rw
