// What one sprite draw needs: an atlas region, placement, tint, blend and its sorting key.
#pragma once

#include <cstdint>

#include "engine/Vector.h"

namespace rw {

// A rectangle of a texture. uv0 is the image's top-left corner, uv1 its bottom-right.
struct AtlasRegion {
  unsigned texture = 0;
  Vec2 uv0{0, 0};
  Vec2 uv1{1, 1};
  Vec2 size{0, 0};       // design pixels (what the drawing function was given)
  Vec2 pivot{0.5f, 0.5f};  // 0..1 from the bottom-left corner
};

// Explicit corners (counter-clockwise from bottom-left) and texture coordinates for shapes a rotated
// rectangle cannot make, such as fill wedges; a triangle repeats its last corner.
struct SpriteQuad {
  Vec2 position[4];
  Vec2 uv[4];
};

struct Sprite {
  enum class Blend : uint8_t { Premultiplied, Additive };

  const AtlasRegion* region = nullptr;  // null draws a solid quad in the tint colour
  Vec2 position{0, 0};  // where the pivot lands, in view units
  Vec2 size{1, 1};      // view units, before scale
  Vec2 scale{1, 1};
  Vec2 pivot{0.5f, 0.5f};
  float rotation = 0;  // degrees, counter-clockwise
  float shear = 0;     // x shift per unit of height above the pivot (slanted glyphs)
  bool flipX = false, flipY = false;
  Color color{1, 1, 1, 1};  // straight (not premultiplied) tint and alpha
  Blend blend = Blend::Premultiplied;
  int8_t sortingLayer = 0;   // world and UI sort apart: a higher layer always draws later
  int16_t sortingOrder = 0;  // within a layer; ties keep submission order
  uint8_t view = 0;          // which of the renderer's views (camera, canvas) it is drawn with
  // Set: drawn with these view-unit corners instead of position/size/rotation. Must live until Flush.
  const SpriteQuad* quad = nullptr;

  // A sprite showing a region at its natural size (unitsPerPixel converts design pixels to view units).
  static Sprite Of(const AtlasRegion& region, float unitsPerPixel) {
    Sprite s;
    s.region = &region;
    s.size = region.size * unitsPerPixel;
    s.pivot = region.pivot;
    return s;
  }
};

}  // namespace rw
