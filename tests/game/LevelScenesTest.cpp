// The scenes around the play scene: "NextLevel" shows the next stage's caption and loads the play
// scene after its wait; "Ending" brings its message in phrase by phrase, ignores taps for its first
// seconds and then returns to the title.
#include "PlayFieldTestWorld.h"
#include "game/effects/TaggedTextAnimator.h"
#include "game/controller/Localize.h"
#include "game/scenes/EndingScene.h"
#include "game/scenes/NextLevelScene.h"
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
  EXPECT_EQ(scene->continueNumText->Text(), "x 3");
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

}  // namespace
}  // namespace rw
