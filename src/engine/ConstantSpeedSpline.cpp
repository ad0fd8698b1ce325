// Arc-length table and sampling of the constant-speed spline.
#include "engine/ConstantSpeedSpline.h"

#include <algorithm>
#include <cmath>

namespace rw {

Vec3 ConstantSpeedSpline::PointOnControlPoints(std::span<const Vec3> c, float t) {
  if (c.size() < 4) return c.empty() ? Vec3{} : c.front();
  const int sections = static_cast<int>(c.size()) - 3;
  // Written so that a NaN percent lands on section 0 instead of an undefined cast.
  float section = std::floor(t * sections);
  section = section >= 0.f ? section : 0.f;
  section = section <= sections - 1 ? section : static_cast<float>(sections - 1);
  const int i = static_cast<int>(section);
  const float u = t * sections - section;
  const Vec3 a = c[i], b = c[i + 1], cc = c[i + 2], d = c[i + 3];
  const float u2 = u * u, u3 = u2 * u;
  return ((-a + b * 3.f - cc * 3.f + d) * u3 + (a * 2.f - b * 5.f + cc * 4.f - d) * u2 +
          (-a + cc) * u + b * 2.f) *
         0.5f;
}

void ConstantSpeedSpline::Build(std::span<const Vec3> nodes) {
  _controlPoints.clear();
  _cumulativeLength.clear();
  if (nodes.empty()) return;
  _controlPoints.reserve(nodes.size() + 2);
  _controlPoints.push_back(nodes.front());
  _controlPoints.insert(_controlPoints.end(), nodes.begin(), nodes.end());
  _controlPoints.push_back(nodes.back());
  if (nodes.size() < 2) return;

  const int samples = static_cast<int>(nodes.size() - 1) * kSamplesPerSection;
  _cumulativeLength.resize(samples + 1);
  _cumulativeLength[0] = 0.f;
  // Accumulate in double: the table of a long ring sums thousands of tiny chords.
  double total = 0;
  Vec3 previous = _controlPoints[1];
  for (int j = 1; j <= samples; ++j) {
    const Vec3 p = PointOnControlPoints(_controlPoints, static_cast<float>(j) / samples);
    total += (p - previous).Length();
    _cumulativeLength[j] = static_cast<float>(total);
    previous = p;
  }
}

Vec3 ConstantSpeedSpline::point(float ratio) const {
  if (_cumulativeLength.size() < 2) return Empty() ? Vec3{} : _controlPoints.front();
  if (!(ratio > 0.f)) return _controlPoints[1];
  if (ratio >= 1.f) return _controlPoints[_controlPoints.size() - 2];

  const float target = ratio * _cumulativeLength.back();
  // First sample at or beyond the target; the sample before it starts the interval.
  const auto it = std::lower_bound(_cumulativeLength.begin() + 1, _cumulativeLength.end(), target);
  const int j = static_cast<int>(it - _cumulativeLength.begin());
  const float start = _cumulativeLength[j - 1], end = _cumulativeLength[j];
  const float within = end > start ? (target - start) / (end - start) : 0.f;
  const int samples = static_cast<int>(_cumulativeLength.size()) - 1;
  return PointOnControlPoints(_controlPoints, (static_cast<float>(j - 1) + within) / samples);
}

}  // namespace rw
