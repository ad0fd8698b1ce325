// Scene registration and the probe's fields.
#include "game/GameSetup.h"

#include "engine/Time.h"
#include "engine/World.h"
#include "game/scenes/Title02Scene.h"

namespace rw {
namespace {
GameSettings s_settings;
}

void GameSetup::RegisterScenes() { World::RegisterScene("Title02", &Title02Scene::Build); }

void GameSetup::Configure(const GameSettings& settings) { s_settings = settings; }
const GameSettings& GameSetup::Settings() { return s_settings; }

void GameSetup::FillProbe(nlohmann::ordered_json& probe) {
  probe["scene"] = World::Current().ActiveSceneName();
  probe["timeScale"] = Time::timeScale;
}

}  // namespace rw
