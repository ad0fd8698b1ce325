// The runner: reversing keeps its place, the half-width rule (and its left-handed swap), holds
// dash, infection drains and ends, taps are ignored while infected or when they begin on the pause
// button, invincibility.
#include "PlayFieldTestWorld.h"
#include "ui/UiInput.h"

namespace rw {
namespace {

TEST_F(PlayFieldTest, ReversingContinuesFromTheSamePointWithoutAJump) {
  Load("stage");
  Quiet();
  Frames(100);
  PathPlayer* p = Player();
  const float r = p->LoopFraction();
  const Vec3 before = p->GetTransform().Position();
  TouchFrame(true, 200);  // left half while running forward: reverse
  ASSERT_TRUE(p->IsReverse());
  EXPECT_NEAR(p->LoopFraction(), 1 - r, 0.01f);
  const Vec3 after = p->GetTransform().Position();
  EXPECT_LT((after - before).Length(), 0.2f) << "one frame of running at most";
  TouchFrame(false, 200);
  Frames(2);
  EXPECT_LT((p->GetTransform().Position() - after).Length(), 0.3f);
}

TEST_F(PlayFieldTest, TouchBeginningExactlyAtHalfWidthCountsAsLeft) {
  struct Case {
    float x;
    bool startReversed;
    bool reverses;
  };
  const Case cases[] = {
      {540, false, true},   // exactly half: left half, reverses a forward run
      {541, false, false},  // right half while forward: nothing
      {540, true, false},   // left half while already backward: nothing
      {541, true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TouchReverses(c.x, c.startReversed, 100), c.reverses) << c.x << " " << c.startReversed;
}

TEST_F(PlayFieldTest, LeftHandedPlaySwapsTheHalvesAndHalfWidthStaysOnTheLeft) {
  const ScopedPlayOption leftHanded(&SaveSystem::SetLeftHanded, true, false);
  struct Case {
    float x;
    bool startReversed;
    bool reverses;
  };
  const Case cases[] = {
      {540, false, false},  // exactly half: the left half, which now runs forward
      {100, false, false},
      {541, false, true},   // the right half reverses a forward run
      {980, false, true},
      {540, true, true},
      {541, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TouchReverses(c.x, c.startReversed, 900), c.reverses) << c.x << " " << c.startReversed;
  EXPECT_TRUE(Player()->IsLeftHanded());
}

TEST_F(PlayFieldTest, HoldDashesUntilReleaseAndInfectionDrainsThenEnds) {
  Load("stage");
  Quiet();
  PathPlayer* p = Player();
  TouchFrame(true, 900);  // right half, forward: no reverse
  Frames(25);             // past the 0.3 s threshold
  EXPECT_TRUE(p->IsSpeedUp());
  TouchFrame(false, 900);
  EXPECT_FALSE(p->IsSpeedUp());

  p->BeInfection();
  EXPECT_EQ(p->GetState(), PathPlayer::State::Infection);
  EXPECT_FLOAT_EQ(p->Stamina(), p->_staminaMax);
  Frames(60);
  p->BeInfection();  // a second hit refills only
  EXPECT_FLOAT_EQ(p->Stamina(), p->_staminaMax);
  TouchFrame(true, 100);  // ignored while infected
  TouchFrame(false, 100);
  EXPECT_FALSE(p->IsReverse());
  const int drainFrames = static_cast<int>(p->_staminaMax / p->_recoveringInfectionSpeed * 60);
  Frames(drainFrames - 4);
  EXPECT_EQ(p->GetState(), PathPlayer::State::Infection);
  Frames(4);
  EXPECT_EQ(p->GetState(), PathPlayer::State::Normal);
  EXPECT_NEAR(world.Tweens().Duration(p->MoveTween()), 1 / p->_loopSpeed, 1e-3f);
}

TEST_F(PlayFieldTest, ATouchThatBeginsOnThePauseButtonNeitherReversesNorDashes) {
  Load("stage");
  Quiet();
  PathPlayer* p = Player();
  Vec2 button;
  ASSERT_TRUE(UiInput::FindTapTarget("SettingButtonUI", button));
  // Run the way in which a touch on the button's half of the screen would reverse.
  const bool startReversed = button.x > 540;
  if (startReversed) {
    TouchFrame(true, 100);
    TouchFrame(false, 100);
    Frames(2);
  }
  ASSERT_EQ(p->IsReverse(), startReversed);
  const float sdlY = 1920 - button.y;
  TouchFrame(true, button.x, sdlY);
  EXPECT_EQ(p->IsReverse(), startReversed);
  Frames(25);  // held past the dash threshold
  EXPECT_FALSE(p->IsSpeedUp());
  TouchFrame(false, button.x, sdlY);
  EXPECT_EQ(p->IsReverse(), startReversed);
  EXPECT_FALSE(p->IsSpeedUp());
  EXPECT_EQ(Time::timeScale, 0) << "the release was the button's click: the pause menu is open";
}

TEST_F(PlayFieldTest, InvinciblePlayerIgnoresBothDeathsAndADeadOneCallsBackOnce) {
  Load("stage");
  Quiet();
  PathPlayer* p = Player();
  int calls = 0;
  p->_onDead = [&] { ++calls; };
  p->_onDeadByWallDecayed = [&](OuterWallCell*) { ++calls; };
  Game()->_isPlayerInvincible = true;
  p->Dead();
  p->DeadByWallDecayed(nullptr);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(p->IsDead());
  Game()->_isPlayerInvincible = false;
  p->Dead();
  p->DeadByWallDecayed(nullptr);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(p->IsDead());
}

}  // namespace
}  // namespace rw
