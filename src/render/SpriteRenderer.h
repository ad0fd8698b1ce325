// A sprite drawn at its scene object's transform: atlas region, tint, flip, sorting layer and order.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Vector.h"
#include "render/Sprite.h"

namespace rw {

class SpriteRenderer : public Component {
 public:
  // Regions are sized in design pixels; the world shows 100 of them per unit.
  static constexpr float kUnitsPerPixel = 0.01f;

  const AtlasRegion* region = nullptr;  // null: a solid quad of `size`
  Vec2 size{1, 1};                      // world units (view units for the canvas view)
  Color color{1, 1, 1, 1};
  bool flipX = false, flipY = false;
  Sprite::Blend blend = Sprite::Blend::Premultiplied;
  int8_t sortingLayer = 0;
  int16_t sortingOrder = 0;
  uint8_t view = 0;

  // Shows the region at its natural size.
  void SetRegion(const AtlasRegion* r) {
    region = r;
    if (r) size = r->size * kUnitsPerPixel;
  }
  Sprite ToSprite() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderScene;
  int _sceneIndex = -1;  // its place in the render scene's list while enabled: removal is O(1)
};

}  // namespace rw
