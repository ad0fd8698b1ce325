// The objects every opening scene builds first.
#include "game/scenes/SceneEssentials.h"

#include "engine/World.h"
#include "game/controller/SUniqueGameController.h"
#include "game/shared/SFadeCanvas.h"
#include "game/player/STapEffectEmitter.h"

namespace rw {

SceneObject& SceneEssentials::Create(World& world) {
  SceneObject& controller = world.CreateObject("GameController");
  controller.AddComponent<SGameController>();
  controller.AddComponent<SUniqueGameController>();
  STapEffectEmitter::Create(world);
  SFadeCanvas::Create(world);
  return controller;
}

}  // namespace rw
