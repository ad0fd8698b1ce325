// Silent look-ups into the game atlas and the sprite-child helper.
#include "game/world/PlayFieldArt.h"

#include "engine/World.h"
#include "game/art/GameAssets.h"

namespace rw {

// Looks up sprites in the game atlas and gives null or 0 while the assets are not loaded, so
// callers can run without art. Apply turns a failed look-up into a plain quad, and AddSprite uses
// Apply on a new child object.
const AtlasRegion* PlayFieldArt::Find(std::string_view name, int frame) {
  return GameAssets::IsLoaded() ? GameAssets::Atlas().Find(name, frame) : nullptr;
}

int PlayFieldArt::FrameCount(std::string_view name) {
  return GameAssets::IsLoaded() ? GameAssets::Atlas().FrameCount(name) : 0;
}

void PlayFieldArt::Apply(SpriteRenderer& renderer, std::string_view name, Vec2 fallbackSize) {
  if (const AtlasRegion* r = Find(name)) {
    renderer.SetRegion(r);
  } else {
    // Clears any region set earlier, so a reused renderer does not keep its old picture.
    renderer.region = nullptr;
    renderer.size = fallbackSize;
  }
}

SpriteRenderer& PlayFieldArt::AddSprite(World& world, const char* objectName, Transform* parent,
                                        std::string_view region, Vec2 fallbackSize, Color color, int16_t order,
                                        Vec3 localPos) {
  SceneObject& o = world.CreateObject(objectName, parent);
  o.GetTransform().SetLocalPosition(localPos);
  auto& r = o.AddComponent<SpriteRenderer>();
  Apply(r, region, fallbackSize);
  r.color = color;
  r.sortingOrder = order;
  return r;
}

}  // namespace rw
