// Builds the title scene.
#include "game/scenes/Title02Scene.h"

#include <cmath>

#include "engine/World.h"
#include "game/controller/SUniqueGameController.h"
#include "render/SpriteRenderer.h"

namespace rw {

void Title02Scene::Build(World& world) {
  SceneObject& controller = world.CreateObject("GameController");
  controller.AddComponent<SGameController>();
  controller.AddComponent<SUniqueGameController>();

  SceneObject& backdrop = world.CreateObject("Backdrop");
  auto& bg = backdrop.AddComponent<SpriteRenderer>();
  bg.size = {10.8f, 19.2f};
  bg.color = Color::Hex(0xbfe9f2);
  bg.sortingOrder = -100;

  // A ring of tiles: the game's motif.
  constexpr int kTiles = 24;
  for (int i = 0; i < kTiles; ++i) {
    SceneObject& tile = world.CreateObject("RingTile", &backdrop.GetTransform());
    const float a = 6.2831853f * i / kTiles;
    tile.GetTransform().SetLocalPosition({3.6f * std::cos(a), 1.8f + 3.6f * std::sin(a), 0});
    tile.GetTransform().SetLocalEulerAngles({0, 0, a * kRad2Deg});
    auto& r = tile.AddComponent<SpriteRenderer>();
    r.size = {0.5f, 0.85f};
    r.color = i % 2 ? Color::Hex(0x7fd1c7) : Color::Hex(0x9be3d6);
  }
}

}  // namespace rw
