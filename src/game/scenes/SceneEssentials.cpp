// The objects every opening scene builds first.
#include "game/scenes/SceneEssentials.h"

#include "engine/World.h"
#include "game/controller/SUniqueGameController.h"
#include "game/frontend/DebugPanels.h"
#include "game/shared/AdvertOffers.h"
#include "game/shared/SFadeCanvas.h"
#include "game/player/STapEffectEmitter.h"

namespace rw {

SceneObject& SceneEssentials::Create(World& world) {
  SceneObject& controller = world.CreateObject("GameController");
  controller.AddComponent<SGameController>();
  controller.AddComponent<SUniqueGameController>();
  STapEffectEmitter::Create(world);
  SFadeCanvas::Create(world);
  // The advert service with its panel, and the developer panels: both survive scene loads.
  AdvertOffers::Service();
  DebugPanels::Ensure(world);
  return controller;
}

}  // namespace rw
