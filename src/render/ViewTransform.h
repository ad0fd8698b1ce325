// How a view's units map to GL clip space: clip = position * scale + offset.
#pragma once

#include "engine/Vector.h"

namespace rw {

struct ViewTransform {
  Vec2 scale{1, 1};
  Vec2 offset{0, 0};

  constexpr Vec2 ToClip(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
  constexpr Vec2 FromClip(Vec2 c) const { return {(c.x - offset.x) / scale.x, (c.y - offset.y) / scale.y}; }
  // Pixels: origin bottom-left, y up, the view covering 0..width x 0..height.
  static constexpr ViewTransform Pixels(float width, float height) {
    return {{2.f / width, 2.f / height}, {-1.f, -1.f}};
  }
};

}  // namespace rw
