// Sprites of the play field: silent atlas look-ups (art may still be missing in a build) and the
// small helper that puts a sprite on a new child object.
#pragma once

#include <string_view>

#include "engine/Vector.h"
#include "render/SpriteRenderer.h"

namespace rw {

class SceneObject;
class Transform;
class World;

class PlayFieldArt {
 public:
  // Null when there is no atlas or the sprite is not drawn yet (no warning: callers fall back).
  static const AtlasRegion* Find(std::string_view name, int frame = 0);
  static int FrameCount(std::string_view name);
  // The region if drawn, else a solid quad of `fallbackSize` world units.
  static void Apply(SpriteRenderer& renderer, std::string_view name, Vec2 fallbackSize);
  // A child object carrying one sprite.
  static SpriteRenderer& AddSprite(World& world, const char* objectName, Transform* parent, std::string_view region,
                                   Vec2 fallbackSize, Color color, int16_t order, Vec3 localPos = {});
};

}  // namespace rw
