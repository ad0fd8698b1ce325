// An axis-aligned rectangle (x, y is the bottom-left corner).
#pragma once

#include "engine/Vector.h"

namespace rw {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr float Right() const { return x + width; }
  constexpr float Top() const { return y + height; }
  constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= Right() && p.y >= y && p.y <= Top(); }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace rw
