// The scenes around the play scene: "NextLevel" shows the next stage's caption and loads the play
// scene after its wait; "Ending" brings its message in phrase by phrase, ignores taps for its first
// seconds and then returns to the title. The controller keeps its own tuning across play-scene
// loads, and an open developer panel keeps the screen's taps to itself.
#include "PlayFieldTestWorld.h"
#include "engine/SceneData.h"
#include "game/GameSetup.h"
#include "game/effects/TaggedTextAnimator.h"
#include "game/controller/Localize.h"
#include "game/frontend/DebugPanels.h"
#include "game/scenes/EndingScene.h"
#include "game/scenes/NextLevelScene.h"
#include "platform/DataRoot.h"
#include "render/MainCamera.h"
#include "render/SpriteRenderer.h"
#include "render/TextRenderer.h"

namespace rw {
namespace {

class LevelScenesTest : public PlayFieldTest {
 protected:
  void LoadScene(const char* name) {
    Time::Reset();
    world.GetInput().SetScreenSize(1080, 1920);
    world.LoadSceneNow(name);
    Frame();
  }
  int FramesUntilScene(const std::string& name, int limit, bool tapEveryFrame = false) {
    for (int i = 1; i <= limit; ++i) {
      if (tapEveryFrame) {
        TouchFrame(i % 2 == 1, 540);
      } else {
        Frame();
      }
      if (world.ActiveSceneName() == name) return i;
    }
    return -1;
  }
};

TEST_F(LevelScenesTest, NextLevelCaptionsTheStageAndLoadsThePlaySceneAfterItsWait) {
  LoadScene("NextLevel");
  Game()->_playStageIdx = 4;
  Game()->_currentContinue = 3;
  LoadScene("NextLevel");
  const auto* scene = world.FindObjectOfType<NextLevelScene>();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->m_NextLevelText->Text(), "STAGE 2 - 2");
  EXPECT_EQ(scene->continueNumText->Text(), "× 3") << "the multiplication sign, as on the counter";
  const int waitFrames = static_cast<int>(scene->_normalWaitTime * 60);
  const int frames = FramesUntilScene("TestLevel", 400);
  EXPECT_GE(frames, waitFrames - 2);
  EXPECT_LE(frames, waitFrames + 3);
}

TEST_F(LevelScenesTest, EndingMessageArrivesOnePhraseAtATime) {
  LoadScene("Ending");
  const TaggedTextAnimator& message = *world.FindObjectOfType<EndingScene>()->message;
  const std::string& thanks = Localize::GetText("Ending_Thanks");
  ASSERT_EQ(std::count(thanks.begin(), thanks.end(), '\n'), 2) << "three phrases, one a line";
  EXPECT_EQ(message.text, thanks) << "the markup is gone, the lines kept";
  ASSERT_EQ(message.DivInfos().size(), 3u);
  std::vector<int> divisionsSeen;
  for (int i = 0; i < 8 * 60; ++i) {
    Frame();
    if (message.isPlaying() && (divisionsSeen.empty() || divisionsSeen.back() != message.CurrentDiv()))
      divisionsSeen.push_back(message.CurrentDiv());
  }
  EXPECT_EQ(divisionsSeen, (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(message.isPlaying());
  EXPECT_FLOAT_EQ(message.progress(), 1.f) << "the whole message stays shown";
}

TEST_F(LevelScenesTest, EndingIgnoresTapsUntilItsWaitThenReturnsToTheTitle) {
  LoadScene("Ending");
  const float wait = world.FindObjectOfType<EndingScene>()->_maxWaitTimeToTitle;
  EXPECT_EQ(Time::timeScale, 1);
  const int frames = FramesUntilScene("Title02", 900, true);
  EXPECT_GE(frames, static_cast<int>(wait * 60) - 1) << "the load's own frame counts too";
  EXPECT_LE(frames, static_cast<int>(wait * 60) + 3);
}

TEST_F(LevelScenesTest, PlaySceneLoadsKeepTheControllersTuningFromItsFirstFrame) {
  LoadScene("Ending");  // any opening scene: the controller comes with it
  SUniqueGameController* game = Game();
  ASSERT_NE(game, nullptr);
  // The scene data's values, before any play.
  SceneData data(DataRoot::Data() / "scenes" / "TestLevel.toml");
  for (auto [key, value] : {std::pair{"_newLoopSpeed", game->_playerParam._newLoopSpeed},
                            std::pair{"_newLoopSpeedFast", game->_playerParam._newLoopSpeedFast},
                            std::pair{"_staminaMax", game->_playerParam._staminaMax},
                            std::pair{"_decayTime", game->_enemyParam._decayTime}}) {
    float expected = -1;
    data.Read("controller", key, expected);
    EXPECT_GT(expected, 0) << key;
    EXPECT_FLOAT_EQ(value, expected) << key;
  }
  EXPECT_GT(game->_enemyParam._pathSpeed, 0);
  // What the tuning panel writes lasts through the play scene's loads.
  game->_playerParam._staminaMax = 7;
  game->_enemyParam._decayTime = 21;
  game->_enemyParam._reserveBulletNums = 6;
  game->_playerParam._newLoopSpeed = 0.5f;
  game->_playerParam._newLoopSpeedFast = 0.8f;
  for (int i = 0; i < 2; ++i) {
    Load("stage", 0, 1, false);
    Frame();
    ASSERT_NE(Player(), nullptr);
    EXPECT_FLOAT_EQ(Player()->_loopSpeed, 0.5f) << "the runner takes the panel's speeds when it starts";
    EXPECT_FLOAT_EQ(Player()->_loopSpeedFast, 0.8f);
    EXPECT_FLOAT_EQ(game->_playerParam._staminaMax, 7);
    EXPECT_FLOAT_EQ(game->_enemyParam._decayTime, 21);
    EXPECT_EQ(game->_enemyParam._reserveBulletNums, 6);
  }
}

// A phone taller than the design (19.5:9) shows more world above and below the field: the stage
// background reaches its edges, also at the smallest breath.
TEST_F(LevelScenesTest, StageBackgroundCoversATallPhoneScreen) {
  Camera2D& before = MainCamera::Get();
  Camera2D phone;
  phone.SetViewport(1170, 2532);
  MainCamera::Set(&phone);
  Load("stage", 0, 1, false);
  Frame();
  const SceneObject* bg = world.FindObject("StageBackground");
  ASSERT_NE(bg, nullptr);
  const SpriteRenderer* sprite = bg->GetComponent<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  const Vec2 half = phone.VisibleHalfExtents();
  EXPECT_GE(sprite->size.x, 2 * half.x);
  EXPECT_GE(sprite->size.y, 2 * half.y);
  MainCamera::Set(&before);
}

TEST_F(LevelScenesTest, TapsOnAnOpenDeveloperPanelDoNotReachTheEnding) {
  const GameSettings saved = LaunchSettings::Get();
  GameSettings debug = saved;
  debug.debug = true;
  LaunchSettings::Configure(debug);
  LoadScene("Ending");
  DebugPanels* panels = DebugPanels::Ensure(world);
  ASSERT_NE(panels, nullptr);
  panels->Open(DebugPanels::Page::Options);
  Frame();
  EXPECT_EQ(FramesUntilScene("Title02", 900, true), -1) << "every tap landed on the panel";
  panels->Open(DebugPanels::Page::Hidden);
  EXPECT_GT(FramesUntilScene("Title02", 60, true), 0) << "with the panel closed a tap leaves";
  LaunchSettings::Configure(saved);
}

}  // namespace
}  // namespace rw
