// Partial fills of a rectangle for gauges: horizontal bars and radial 360-degree wedges, written as
// explicit sprite quads with their texture coordinates (no allocation; a fixed number of quads).
#pragma once

#include "render/Rect.h"
#include "render/Sprite.h"

namespace rw {

class FillGeometry {
 public:
  // The side a horizontal fill grows from, or the direction a radial fill starts at.
  enum class Origin { Bottom, Right, Top, Left };
  // A radial fill never needs more: six fan triangles, two per quad.
  static constexpr int kMaxQuads = 3;

  // uv0 is the image's top-left texture coordinate, uv1 its bottom-right (as in AtlasRegion).
  // Both return the number of quads written to out (0 when amount <= 0).
  static int Horizontal(Rect rect, Vec2 uv0, Vec2 uv1, float amount, Origin origin, SpriteQuad* out);
  static int Radial360(Rect rect, Vec2 uv0, Vec2 uv1, float amount, Origin origin, bool clockwise, SpriteQuad* out);
};

}  // namespace rw
