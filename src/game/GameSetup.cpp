// Scene registration and the probe's fields.
#include "game/GameSetup.h"

#include <array>
#include <memory>

#include "game/controller/CueSheet_0.h"
#include "audio/CuePlayer.h"
#include "engine/Log.h"
#include "game/art/GameAssets.h"
#include "ui/UiToggle.h"
#include "ui/UiTheme.h"
#include "engine/Time.h"
#include "game/controller/SUniqueGameController.h"
#include "game/frontend/FrontendProbe.h"
#include "engine/World.h"
#include "game/scenes/EndingScene.h"
#include "game/scenes/NextLevelScene.h"
#include "game/scenes/TestLevelScene.h"
#include "game/scenes/Title02Scene.h"
#include "game/scenes/TitleSceneBuilder.h"
#include "game/scenes/RankingSceneBuilder.h"
#include "game/scenes/StageSelectScene.h"
#include "game/scenes/TopMenuScene.h"
#include "game/controller/GameClock.h"

namespace rw {
namespace {
// Buttons without a sound of their own share this player.
CuePlayer s_uiCueSource;
}  // namespace

// Fills the static scene registry, so it needs no World, but it must run before the first load:
// LoadScene and LoadSceneNow refuse a name that is not in it.
void GameSetup::RegisterScenes() {
  World::RegisterScene("Title02", &Title02Scene::Build);
  World::RegisterScene("Title", &TitleSceneBuilder::Build);
  World::RegisterScene("TestLevel", &TestLevelScene::Build);
  World::RegisterScene("NextLevel", &NextLevelScene::Build);
  World::RegisterScene("Ending", &EndingScene::Build);
  World::RegisterScene("TopMenu", &TopMenuScene::Build);
  World::RegisterScene("StageSelect", &StageSelectScene::Build);
  World::RegisterScene("RankingScene", &RankingSceneBuilder::Build);
}

std::span<const RequiredCue> GameSetup::RequiredCues() {
  // Built at compile time and static, so the returned span stays valid for the whole run.
  static constexpr auto kRequired = [] {
    // One slot more than the sheet has entries: with N entries, 0 to N-1 are copies and slot N
    // holds the bell, which goes by name and carries -1 as its number.
    std::array<RequiredCue, CueSheet_0::kEntries.size() + 1> all{};
    for (size_t i = 0; i < CueSheet_0::kEntries.size(); ++i) {
      const CueSheet_0::Entry& e = CueSheet_0::kEntries[i];
      all[i] = {e.constant, e.number, e.cueName};
    }
    all.back() = {"", -1, CueSheet_0::kBellCueName};
    return all;
  }();
  return kRequired;
}

void GameSetup::ConfigureUi() {
  UiTheme& theme = UiTheme::Default();
  // The theme keeps only a pointer, so the font must outlive it.
  theme.font = &GameAssets::MainFont();
  theme.roundRect = GameAssets::Region("UI_RoundRect");
  theme.ring = GameAssets::Region("Gauge_CircleFill");
  // Captures nothing: the player is file-level and lives as long as the program.
  UiToggle::s_defaultPressSound = [] { s_uiCueSource.Play(CueSheet_0::SE_UI_SWITCH); };
}

void GameSetup::FillProbe(nlohmann::ordered_json& probe) {
  // Needs a current World. The JSON type keeps insertion order, so the order of these calls is the
  // order of the output.
  probe["scene"] = World::Current().ActiveSceneName();
  probe["timeScale"] = GameClock::Scale();
  // Without a controller instance its part is simply left out.
  if (const SUniqueGameController* c = SUniqueGameController::Instance()) c->FillProbe(probe);
  TestLevelScene::FillProbe(probe);
  FrontendProbe::Fill(probe);
}

}  // namespace rw
