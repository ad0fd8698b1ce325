// Builds the title scene.
#include "game/scenes/Title02Scene.h"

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
}

}  // namespace rw
