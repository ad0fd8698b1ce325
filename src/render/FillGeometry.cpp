// Fill geometry: a horizontal fill is one quad; a radial fill is a fan from the centre over the
// rectangle's border, from the start ray through the corners it sweeps past to the end ray.
#include "render/FillGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/FloatMath.h"

namespace rw {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2 * kPi;

Vec2 UvAt(Rect rect, Vec2 uv0, Vec2 uv1, Vec2 p) {
  float fx = rect.width > 0 ? (p.x - rect.x) / rect.width : 0;
  float fy = rect.height > 0 ? (p.y - rect.y) / rect.height : 0;
  return {uv0.x + (uv1.x - uv0.x) * fx, uv1.y + (uv0.y - uv1.y) * fy};
}

float StartAngle(FillGeometry::Origin origin) {
  switch (origin) {
    case FillGeometry::Origin::Right: return 0;
    case FillGeometry::Origin::Top: return kPi * 0.5f;
    case FillGeometry::Origin::Left: return kPi;
    case FillGeometry::Origin::Bottom: break;
  }
  return -kPi * 0.5f;
}

Vec2 BorderPoint(Rect rect, float angle) {
  Vec2 c = rect.Center();
  Vec2 d{FloatMath::Cos(angle), FloatMath::Sin(angle)};
  float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
  float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
  float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
  return c + d * std::min(tx, ty);
}

}  // namespace

int FillGeometry::Horizontal(Rect rect, Vec2 uv0, Vec2 uv1, float amount, Origin origin, SpriteQuad* out) {
  amount = std::clamp(amount, 0.f, 1.f);
  if (amount <= 0) return 0;
  float w = rect.width * amount;
  float left = origin == Origin::Right ? rect.Right() - w : rect.x;
  Vec2 corners[4] = {{left, rect.y}, {left + w, rect.y}, {left + w, rect.Top()}, {left, rect.Top()}};
  for (int i = 0; i < 4; ++i) {
    out->position[i] = corners[i];
    out->uv[i] = UvAt(rect, uv0, uv1, corners[i]);
  }
  return 1;
}

int FillGeometry::Radial360(Rect rect, Vec2 uv0, Vec2 uv1, float amount, Origin origin, bool clockwise,
                            SpriteQuad* out) {
  amount = std::clamp(amount, 0.f, 1.f);
  if (amount <= 0) return 0;
  const float start = StartAngle(origin);
  const float sweep = amount * kTwoPi;
  const float sign = clockwise ? -1.f : 1.f;

  // Border path: start ray, swept corners in order, end ray.
  std::array<Vec2, 7> path;
  int n = 0;
  path[n++] = BorderPoint(rect, start);
  const float a = FloatMath::Atan2(rect.height, rect.width);
  const Vec2 corners[4] = {{rect.Right(), rect.Top()}, {rect.x, rect.Top()}, {rect.x, rect.y}, {rect.Right(), rect.y}};
  const float cornerAngles[4] = {a, kPi - a, kPi + a, kTwoPi - a};
  std::array<std::pair<float, int>, 4> swept;
  int sweptCount = 0;
  for (int i = 0; i < 4; ++i) {
    // How far along the sweep direction the corner lies, in (0, 2pi].
    float along = std::fmod(sign * (cornerAngles[i] - start) + 4 * kTwoPi, kTwoPi);
    if (along > 0 && along < sweep) swept[size_t(sweptCount++)] = {along, i};
  }
  // Insertion sort of at most four.
  for (int i = 1; i < sweptCount; ++i)
    for (int k = i; k > 0 && swept[size_t(k)].first < swept[size_t(k - 1)].first; --k) std::swap(swept[size_t(k)], swept[size_t(k - 1)]);
  for (int i = 0; i < sweptCount; ++i) path[size_t(n++)] = corners[swept[size_t(i)].second];
  path[n++] = BorderPoint(rect, start + sign * sweep);

  // Fan triangles (c, p[i], p[i+1]); two consecutive ones make the quad (c, p[i], p[i+1], p[i+2]).
  const Vec2 c = rect.Center();
  int quads = 0;
  for (int i = 0; i + 1 < n; i += 2) {
    const Vec2 pts[4] = {c, path[i], path[i + 1], i + 2 < n ? path[i + 2] : path[i + 1]};
    for (int k = 0; k < 4; ++k) {
      out[quads].position[k] = pts[k];
      out[quads].uv[k] = UvAt(rect, uv0, uv1, pts[k]);
    }
    ++quads;
  }
  return quads;
}

}  // namespace rw
