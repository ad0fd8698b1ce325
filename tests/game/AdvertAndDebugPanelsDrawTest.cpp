// The house advert panel and the developer panels drawn with the game's art, in both languages:
// each covers the screen while open and nothing while closed. The frames are kept as PNGs in the
// folder named by RINGWASH_SHOTS for review, when it is set.
#include <gtest/gtest.h>


#include "backend/AdvertHouseService.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/art/GameAssets.h"
#include "game/GameSetup.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/shared/AdvertHousePanel.h"
#include "game/frontend/DebugPanels.h"
#include "game/controller/Localize.h"
#include "render/OffscreenGl.h"
#include "support/ReviewShots.h"
#include "render/RenderScene.h"
#include "render/Renderer.h"
#include "ui/UiCanvas.h"
#include "ui/UiTheme.h"

namespace rw {
namespace {

class AdvertAndDebugPanelsDrawTest : public test::OffscreenGl {
 protected:
  // The atlas lives in this suite's GL context: made with it and freed before it closes, and the
  // UI look that points into it is put back as it was.
  static void SetUpTestSuite() {
    s_theme = UiTheme::Default();
    OffscreenGl::SetUpTestSuite();
    ASSERT_TRUE(GameAssets::Load(1));
  }
  static void TearDownTestSuite() {
    UiTheme::Default() = s_theme;
    GameAssets::Unload();
    OffscreenGl::TearDownTestSuite();
  }
  static inline UiTheme s_theme;
  void SetUp() override {
    Time::Reset();
    ASSERT_TRUE(GameAssets::IsLoaded());
    GameSetup::ConfigureUi();
    UiCanvas::SetScreenSize(1080, 1920);
    ASSERT_TRUE(_renderer.Init());
    Localize::Bind(&LaunchSettings::Tables().LocalizedTextExcelData(), [this] { return language; });
    world.GetInput().SetScreenSize(1080, 1920);
  }
  void TearDown() override { Localize::Bind(nullptr, {}); }

  // Draws the world; writes the frame when a file name is given; returns the pixels.
  std::vector<uint8_t> Draw(const char* shot = nullptr) {
    _renderer.BeginFrame(1080, 1920, Color(0, 0, 0, 1));
    RenderScene::Submit(_renderer);
    _renderer.EndFrame();
    if (shot) test::KeepShot(shot, [this](const std::string& path) { return _renderer.Screenshot(path); });
    return Screenshot::ReadPixels(1080, 1920);
  }
  static bool IsColor(const std::vector<uint8_t>& pixels, int x, int y, Color c) {
    return Near(At(pixels, 1080, 1920, x, y), int(c.r * 255), int(c.g * 255), int(c.b * 255), 10);
  }

  int language = 0;
  World world;

 private:
  Renderer _renderer;
};

TEST_F(AdvertAndDebugPanelsDrawTest, TheAdvertPanelCoversTheScreenOnlyWhilePlaying) {
  AdvertHouseService& house = AdvertHouseService::Shared();
  AdvertSettings settings;
  settings.seconds = 5;
  house.Configure(settings, false);
  house.Initialize("ringwash");
  AdvertHousePanel::Ensure(world);
  world.Step();
  EXPECT_FALSE(IsColor(Draw(), 1060, 20, Palette::kFoam));

  for (int lang : {0, 1}) {
    language = lang;
    house.Show(AdvertService::kPlacementRewardedVideo, {});
    for (int i = 0; i < 90; ++i) world.Step();  // a second and a half in
    const auto pixels = Draw(lang == 0 ? "advert-ja.png" : "advert-en.png");
    EXPECT_TRUE(IsColor(pixels, 1060, 20, Palette::kFoam)) << "backdrop in the corner";
    EXPECT_TRUE(IsColor(pixels, 340, 150, Palette::kUiAccent)) << "close button at the bottom";
    house.Close();
    world.Step();
    world.Step();
    EXPECT_FALSE(IsColor(Draw(), 1060, 20, Palette::kFoam)) << "gone after closing";
  }
}

TEST_F(AdvertAndDebugPanelsDrawTest, TheDebugPagesDrawOverTheScreen) {
  const GameSettings saved = LaunchSettings::Get();
  GameSettings debug = saved;
  debug.debug = true;
  LaunchSettings::Configure(debug);
  {
    World::CreationBatch batch(world);
    SceneObject& o = world.CreateObject("GameController");
    o.AddComponent<SGameController>();
    o.AddComponent<SUniqueGameController>()._enemyParam._decayTime = 8;
  }
  world.Step();
  // The controller binds the texts to its save's language; the cases choose it here.
  Localize::Bind(&LaunchSettings::Tables().LocalizedTextExcelData(), [this] { return language; });
  DebugPanels* panels = DebugPanels::Ensure(world);
  ASSERT_NE(panels, nullptr);
  struct Case {
    DebugPanels::Page page;
    int language;
    const char* shot;
  };
  for (const Case& c : {Case{DebugPanels::Page::Options, 0, "debug-options-ja.png"},
                        Case{DebugPanels::Page::Options, 1, "debug-options-en.png"},
                        Case{DebugPanels::Page::Tuning, 0, "debug-tuning-ja.png"},
                        Case{DebugPanels::Page::Tuning, 1, "debug-tuning-en.png"}}) {
    language = c.language;
    panels->Open(c.page);
    world.Step();
    world.Step();
    const auto pixels = Draw(c.shot);
    EXPECT_FALSE(IsColor(pixels, 540, 1000, Color(0, 0, 0, 1))) << c.shot << ": the card covers the middle";
  }
  panels->Open(DebugPanels::Page::Hidden);
  world.Step();
  world.Step();
  EXPECT_TRUE(IsColor(Draw(), 540, 1000, Color(0, 0, 0, 1))) << "closed: nothing drawn";
  LaunchSettings::Configure(saved);
}

}  // namespace
}  // namespace rw
