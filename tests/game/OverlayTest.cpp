// The in-game overlays: the message box's layouts and callbacks, the start captions' timing in game
// time, and the pause menu's exact restore and single leave.
#include <gtest/gtest.h>

#include <string>

#include "engine/Time.h"
#include "engine/World.h"
#include "game/frontend/TopMenu.h"
#include "game/shared/NoticeMessageUI.h"
#include "game/level/ReadyAndStartUI.h"
#include "game/level/SettingMenuUI.h"
#include "game/level/TestLevel.h"
#include "ui/TextPop.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"

namespace rw {
namespace {

// Builds an overlay on a canvas in the fixture's world, drives it by calls, button presses or
// world steps, then reads back its state and the global clock. Time is static and outlives a test,
// so it is reset on both sides: the pause menu test, for one, ends with a scale of 0.75 that would
// slow whatever runs next. The scene registry is static too, and the test that changes it puts a
// harmless entry back itself.
class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }
  SceneObject& Canvas() { return UiFactory::Canvas(world, "Canvas").Object(); }
  World world;
};

TEST_F(OverlayTest, NoticeShowsOnlyTheLayoutOfItsTypeAndStaysUntilHidden) {
  NoticeMessageUI& notice = NoticeMessageUI::Create(Canvas());
  EXPECT_FALSE(notice.IsShown());
  struct Case {
    NoticeMessageUI::Type type;
    bool message, ok, yn;
  } cases[] = {{NoticeMessageUI::Type::Message, true, false, false},
               {NoticeMessageUI::Type::OKButton, false, true, false},
               {NoticeMessageUI::Type::YNButton, false, false, true}};
  for (const Case& c : cases) {
    // The box is not hidden between cases, so each Show must also switch off the layout left by
    // the one before.
    notice.Show("hello", c.type);
    // Half a second of frames: the box must not time out, not even the buttonless Message layout.
    for (int i = 0; i < 30; ++i) world.Step();
    EXPECT_TRUE(notice.IsShown());
    EXPECT_EQ(notice.ShownText(), "hello");
    EXPECT_EQ(notice._messageRoot->ActiveSelf(), c.message);
    EXPECT_EQ(notice._oKButtonRoot->ActiveSelf(), c.ok);
    EXPECT_EQ(notice._yNButtonRoot->ActiveSelf(), c.yn);
    EXPECT_FALSE(notice.ManualUpdate());
    EXPECT_TRUE(notice._group->blocksRaycasts);
  }
}

TEST_F(OverlayTest, NoticeButtonsCallTheirCallbacksAndOnlyTheCallbackHides) {
  NoticeMessageUI& notice = NoticeMessageUI::Create(Canvas());
  std::string pressed;
  notice.Show("sure?", NoticeMessageUI::Type::YNButton);
  // Both callbacks capture locals of this test by reference, so the box must not be pressed after
  // the test body ends.
  notice._onYesButton = [&] { pressed += "y"; };
  notice._onNoButton = [&] {
    pressed += "n";
    notice.Hide();
  };
  notice._yesButton->Press();
  EXPECT_EQ(pressed, "y");
  EXPECT_TRUE(notice.IsShown());  // pressing alone does not close the box
  notice._noButton->Press();
  EXPECT_EQ(pressed, "yn");
  EXPECT_FALSE(notice.IsShown());
  EXPECT_EQ(notice.State_(), NoticeMessageUI::State::Out);
  // ManualUpdate returns false while the box is shown and on the call that moves Out to Wait, and
  // true from the next call on.
  EXPECT_FALSE(notice.ManualUpdate());  // Out settles to Wait
  EXPECT_TRUE(notice.ManualUpdate());
  notice._okButton->Press();  // never assigned: nothing happens
  EXPECT_EQ(pressed, "yn");
}

TEST_F(OverlayTest, StartCaptionsTakeBothAnimationsPlusTwoSecondsOfGameTime) {
  ReadyAndStartUI& ui = ReadyAndStartUI::Create(Canvas());
  world.Step();
  int completedAt = -1;
  // Records the frame on which Play's callback runs; -1 means it has not run yet.
  ui.Play([&] { completedAt = static_cast<int>(Time::frameCount); });
  Time::timeScale = 0;
  for (int i = 0; i < 300; ++i) world.Step();
  EXPECT_EQ(completedAt, -1);  // frozen game time holds the captions
  EXPECT_EQ(ui.GetState(), ReadyAndStartUI::State::Play_Ready);
  Time::timeScale = 1;
  const long start = Time::frameCount;
  // Ten seconds of frames is an upper bound, so captions that never finish fail the next assertion
  // instead of hanging the test.
  for (int i = 0; i < 600 && completedAt < 0; ++i) world.Step();
  ASSERT_GE(completedAt, 0);
  const float animations = ui._readyTa->Duration() + ui._startTa->Duration();  // known once played
  EXPECT_NEAR((completedAt - start) / 60.f, animations + 2, 0.15f);  // each state change takes a frame
  EXPECT_FALSE(ui._readyTa->Object().ActiveSelf());
  EXPECT_FALSE(ui._startTa->Object().ActiveSelf());
  EXPECT_EQ(ui.GetState(), ReadyAndStartUI::State::Wait);
}

TEST_F(OverlayTest, PauseMenuRestoresTheExactTimeAndLeavesOnce) {
  int stageSelectLoads = 0;
  // Replaces the real scene with a counter, so a load can be counted without building the scene.
  World::RegisterScene("StageSelect", [&](World&) { ++stageSelectLoads; });
  SettingMenuUI& menu = SettingMenuUI::Create(Canvas());
  // Neither value is a round default, so a resume that merely set the scale back to 1 would fail.
  Time::timeScale = 0.75f;
  Time::fixedDeltaTime = 0.013f;
  menu.Show();
  EXPECT_TRUE(menu.IsShown());
  EXPECT_EQ(Time::timeScale, 0);
  menu.Show();  // opened again while open (the window lost focus): the first saved time stands
  menu.ResumeGame();
  EXPECT_FALSE(menu.IsShown());
  EXPECT_FLOAT_EQ(Time::timeScale, 0.75f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.013f);

  TestLevel::s_mode = TestLevel::Mode::Normal;
  // Starts away from Title, so the check at the end proves that leaving wrote the value.
  TopMenu::s_from = TopMenu::FromScene::ChallengeGame;
  menu.Show();
  menu.ReturnToTitle();
  // The second press comes before the world steps, while the first leave is still pending; it must
  // not queue a second load.
  menu.ReturnToTitle();
  menu.ResumeGame();  // ignored once leaving
  EXPECT_TRUE(menu.IsShown());
  EXPECT_FLOAT_EQ(Time::timeScale, 0.75f);  // game time runs during the fade
  for (int i = 0; i < 5; ++i) world.Step();
  EXPECT_EQ(stageSelectLoads, 1);
  EXPECT_EQ(TopMenu::s_from, TopMenu::FromScene::Title);
  // The counter lambda holds a reference to a local, so it has to leave the static registry before
  // the test returns.
  World::RegisterScene("StageSelect", [](World&) {});
}

}  // namespace
}  // namespace rw
