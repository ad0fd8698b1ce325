// A long challenge allocates nothing late in play with the game's font and art loaded: 30,000 frames
// of an invincible ring catching viruses while combos run into the thousands and the score into
// the millions, frames 10,000-30,000 counted, with a frame drawn now and then. FreeType allocates
// through malloc, which the counter does not see, so the glyphs made are counted as well.
#include <gtest/gtest.h>

#include <algorithm>

#include "AllocationCounter.h"
#include "HeadlessChallenge.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameSetup.h"
#include "game/art/GameAssets.h"
#include "game/controller/SUniqueGameController.h"
#include "game/level/TestLevel.h"
#include "game/scoring/ScoreManager.h"
#include "render/MainCamera.h"
#include "render/OffscreenGl.h"
#include "render/RenderScene.h"
#include "render/Renderer.h"
#include "support/TempFolder.h"

namespace rw {
namespace {

class LongChallengeAllocationTest : public test::OffscreenGl {
 protected:
  static void SetUpTestSuite() {
    OffscreenGl::SetUpTestSuite();
    ASSERT_TRUE(GameAssets::Load(1));
  }
  static void TearDownTestSuite() {
    GameAssets::Unload();
    OffscreenGl::TearDownTestSuite();
  }
};

TEST_F(LongChallengeAllocationTest, LatePlayWithLongCombosAndLargeScoresAllocatesNothing) {
  if (!test::AllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  ASSERT_TRUE(GameAssets::IsLoaded());
  const test::TempFolder save("long-challenge-alloc");
  test::LaunchHeadlessChallenge(save);
  Renderer renderer;
  ASSERT_TRUE(renderer.Init());
  renderer.Camera().SetViewport(1080, 1920);
  MainCamera::Set(&renderer.Camera());
  Time::Reset();
  Random::Seed(11);
  World world;
  world.GetInput().SetScreenSize(1080, 1920);
  world.LoadSceneNow("TestLevel");
  world.Step();
  SUniqueGameController* game = SUniqueGameController::Instance();
  ASSERT_NE(game, nullptr);
  game->_isPlayerInvincible = true;
  ScoreManager& score = world.FindObjectOfType<TestLevel>()->Score();
  const Font& font = GameAssets::MainFont();

  int longestCombo = 0;
  auto frame = [&](int i) {
    Input& in = world.GetInput();
    in.BeginFrame();
    if (i % 90 == 0) in.OnFingerDown(1, (i / 90) % 2 ? 900.f : 150.f, 900);
    if (i % 90 == 3 && (i / 90) % 3 != 0) in.OnFingerUp(1, 500, 900);
    if (i % 90 == 40) in.OnFingerUp(1, 500, 900);  // some touches are holds: dashes
    in.EndFrame();
    // Catches come faster than a combo lapses, with a big one now and then: every digit shows.
    if (i % 20 == 0) score.AddScore(i % 1000 == 0 ? 7777 : 10, 1, true);
    world.Step();
    longestCombo = std::max(longestCombo, score.Combo());
    if (i % 250 == 0) {
      renderer.BeginFrame(1080, 1920, Color(0, 0, 0, 1));
      RenderScene::Submit(renderer);
      renderer.EndFrame();
    }
  };
  int i = 0;
  for (; i < 10000; ++i) frame(i);
  const int glyphsBefore = font.RasterisedGlyphs();
  test::AllocationCounter::Start();
  for (; i < 30000; ++i) frame(i);
  const long allocations = test::AllocationCounter::Stop();
  EXPECT_EQ(allocations, 0) << "first at frame " << test::AllocationCounter::FirstFrame();
  EXPECT_EQ(font.RasterisedGlyphs(), glyphsBefore) << "glyphs made during play";
  EXPECT_GT(longestCombo, 1000);
  EXPECT_GT(score.Score(), 1000000);
  EXPECT_GT(game->_challengeCycle, 5) << "the pace climbed through the cycles";
  MainCamera::Set(nullptr);
  Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace rw
