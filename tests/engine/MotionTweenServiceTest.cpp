// Tween service: value tweens, spline moves, duration and time controls, clocks, cancelling.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ConstantSpeedSpline.h"
#include "engine/Curve.h"
#include "engine/TweenService.h"

namespace rw {
namespace {

// Drives a tween service by hand in steps of a sixtieth of a second and checks what its callbacks
// receive. A test starts tweens, sets their options through the chained calls, then calls Frames,
// which advances the game and real clocks by separate amounts. Callbacks write into locals of the
// test, and the returned id is used to query, change or cancel a tween. Expected values are worked
// out from frame counts, so changing this step changes most of them.
constexpr float kFrame = 1.f / 60.f;
using Clock = TweenService::Clock;

class TweenServiceTest : public ::testing::Test {
 protected:
  // The two deltas are separate so that a test can freeze one clock while the other runs; zero for
  // both still makes a step that can report values.
  void Frames(int n, float gameDt = kFrame, float realDt = kFrame) {
    for (int i = 0; i < n; ++i) tweens.Advance(gameDt, realDt);
  }
  // A small reserve, so that the test with 100 tweens has to outgrow it.
  TweenService tweens{8};
};

TEST_F(TweenServiceTest, ValueTweenReportsFromStartToEndThenCompletesOnce) {
  std::vector<float> values;
  int completions = 0;
  const TweenService::Id id = tweens.Value(2.f, 4.f, 0.5f, [&](float v) { values.push_back(v); })
                                  .OnComplete([&] { ++completions; });
  EXPECT_TRUE(tweens.IsRunning(id));
  Frames(29);
  EXPECT_EQ(completions, 0);
  // 29 of the 30 frames in half a second are done, so the value is 2 + 2 * 29 / 30, about 3.93.
  EXPECT_NEAR(values.back(), 2.f + 2.f * 29.f / 30.f, 1e-4f);
  Frames(5);
  EXPECT_EQ(completions, 1);
  // One report per step for 30 steps, the last being the end value; the four frames after
  // completion add none.
  EXPECT_EQ(values.size(), 30u);
  EXPECT_FLOAT_EQ(values.back(), 4.f);
  EXPECT_FALSE(tweens.IsRunning(id));
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenServiceTest, VectorTweenWithEaseAndCurve) {
  Vec3 eased, curved;
  // The curve peaks halfway and returns to 0, so the tween reaches its target at 0.5 s and
  // finishes back at its start value.
  const Curve curve{{0, 0}, {0.5f, 1}, {1, 0}};
  tweens.Value(Vec3{0, 0, 1}, Vec3{10, 20, 1}, 1, [&](Vec3 v) { eased = v; }).SetEase(Ease::Type::InQuad);
  tweens.Value(Vec3{}, Vec3{10, 0, 0}, 1, [&](Vec3 v) { curved = v; }).SetCurve(curve);
  Frames(30);
  // InQuad squares the fraction: 0.5 becomes 0.25, which gives 2.5 of 10 and 5 of 20.
  EXPECT_NEAR(eased.x, 2.5f, 1e-3f);
  EXPECT_NEAR(eased.y, 5.f, 1e-3f);
  EXPECT_FLOAT_EQ(eased.z, 1.f);
  EXPECT_NEAR(curved.x, 10.f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(curved.x, 0.f, 1e-3f);
}

TEST_F(TweenServiceTest, DurationChangeKeepsFractionDone) {
  const ConstantSpeedSpline spline(std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}});
  Vec3 position;
  bool done = false;
  const TweenService::Id id =
      tweens.MoveAlongSpline(spline, 2, [&](Vec3 p) { position = p; }).OnComplete([&] { done = true; });
  Frames(30);  // 0.5 s of 2 s
  EXPECT_NEAR(tweens.Fraction(id), 0.25f, 1e-4f);
  const Vec3 before = position;
  // The fraction is what stays fixed, so the time passed is rescaled: 0.5 s of 2 s becomes 1 s of
  // 4 s.
  ASSERT_TRUE(tweens.SetDuration(id, 4));
  EXPECT_NEAR(tweens.Fraction(id), 0.25f, 1e-4f);
  EXPECT_NEAR(tweens.TimePassed(id), 1.f, 1e-4f);
  EXPECT_FLOAT_EQ(tweens.Duration(id), 4.f);
  Frames(1, 0.f, 0.f);  // the change is reported even on a frozen step, without a jump
  EXPECT_NEAR(position.x, before.x, 1e-3f);
  Frames(179);  // 3 s left at the new duration
  EXPECT_FALSE(done);
  // The remaining 3 s are 180 frames. The check stops one short of that, then runs one beyond it
  // to allow for rounding in the summed steps.
  Frames(2);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(position.x, 10.f);
}

TEST_F(TweenServiceTest, SetTimePassedJumpsAndReportsOnNextStep) {
  const ConstantSpeedSpline spline(std::vector<Vec3>{{0, 0, 0}, {0, 8, 0}});
  Vec3 position{-1, -1, -1};
  const TweenService::Id id = tweens.MoveAlongSpline(spline, 1, [&](Vec3 p) { position = p; });
  ASSERT_TRUE(tweens.SetTimePassed(id, 0.75f));
  EXPECT_FLOAT_EQ(tweens.Fraction(id), 0.75f);
  Frames(1, 0.f, 0.f);
  // The jump itself calls nothing; the step with no time in it reports 0.75 of the 8 units, which
  // is 6.
  EXPECT_NEAR(position.y, 6.f, 1e-3f);
  EXPECT_FALSE(tweens.SetTimePassed(TweenService::kNone, 1));
}

TEST_F(TweenServiceTest, GameTimeFreezesAtTimeScaleZeroWhileRealTimeRuns) {
  float game = -1, real = -1;
  int gameUpdates = 0;
  bool realDone = false;
  const TweenService::Id gameId = tweens.Value(0.f, 1.f, 0.5f, [&](float v) { game = v; ++gameUpdates; });
  tweens.Value(0.f, 1.f, 0.5f, [&](float v) { real = v; }).SetClock(Clock::Real).OnComplete([&] { realDone = true; });
  Frames(60, 0.f, kFrame);
  EXPECT_TRUE(realDone);
  EXPECT_FLOAT_EQ(real, 1.f);
  EXPECT_FLOAT_EQ(game, 0.f);  // the start value, reported once
  // Frozen steps after the first have nothing new to report, so 60 of them make a single update.
  EXPECT_EQ(gameUpdates, 1);
  EXPECT_FLOAT_EQ(tweens.Fraction(gameId), 0.f);
  Frames(15);
  // Once game time runs, 15 frames are 0.25 s, half of the duration; the frozen second has not
  // been counted.
  EXPECT_NEAR(game, 0.5f, 1e-4f);
}

TEST_F(TweenServiceTest, CallbacksMayCancelTheirOwnTweenOrStartNewOnes) {
  int updates = 0, completions = 0;
  TweenService::Id self = TweenService::kNone;
  // The callback reads self by reference. That works because updates come from Advance, after this
  // assignment has stored the id.
  self = tweens.Value(0.f, 1.f, 1, [&](float v) {
                 ++updates;
                 if (v > 0.1f) {
                   EXPECT_TRUE(tweens.Cancel(self));
                 }
               }).OnComplete([&] { ++completions; });
  Frames(60);
  // Each frame adds a sixtieth: the sixth brings the value to about 0.1 and the seventh to about
  // 0.117, which triggers the cancel. Completion must then stay silent for the remaining frames.
  EXPECT_EQ(updates, 7);  // the update past 0.1 was the last one
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tweens.IsRunning(self));

  // A loop that restarts itself from its completion, as the player's run does.
  int loops = 0;
  std::function<void()> startLoop = [&] {
    ++loops;
    // The update callback may be null when only the completion matters.
    tweens.Value(0.f, 1.f, 0.25f, nullptr).OnComplete([&] { startLoop(); });
  };
  startLoop();
  Frames(61);
  // A loop lasts 15 frames, so completions at frames 15, 30, 45 and 60 add four starts to the
  // first one.
  EXPECT_EQ(loops, 5);  // each loop's last step starts the next, which advances from the next step
  EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenServiceTest, CancelOwnerAndCancelAllStopOnlyWhatTheyName) {
  int a = 0, b = 0;
  // Owners are told apart by address, not by value: both of these hold 0.
  const int ownerA = 0, ownerB = 0;
  for (int i = 0; i < 3; ++i) tweens.Value(0.f, 1.f, 1, [&](float) { ++a; }).SetOwner(&ownerA);
  const TweenService::Id other = tweens.Value(0.f, 1.f, 1, [&](float) { ++b; }).SetOwner(&ownerB);
  // The return value is the number of tweens stopped. They are cancelled before any step, so their
  // callback never runs.
  EXPECT_EQ(tweens.CancelOwner(&ownerA), 3);
  Frames(2);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 2);
  EXPECT_TRUE(tweens.IsRunning(other));
  tweens.CancelAll();
  EXPECT_FALSE(tweens.IsRunning(other));
  EXPECT_FALSE(tweens.Cancel(other));
}

TEST_F(TweenServiceTest, IdsOfFinishedTweensNeverNameLaterOnes) {
  // A duration of zero is allowed and finishes on the first step.
  const TweenService::Id first = tweens.Value(0.f, 1.f, 0, nullptr);
  Frames(1);
  const TweenService::Id second = tweens.Value(0.f, 1.f, 1, nullptr);  // reuses the record
  EXPECT_NE(first, second);
  EXPECT_FALSE(tweens.Cancel(first));
  EXPECT_TRUE(tweens.IsRunning(second));
  // An old id reads as fraction 0 rather than showing the progress of the tween that took over its
  // record.
  EXPECT_FLOAT_EQ(tweens.Fraction(first), 0.f);
}

TEST_F(TweenServiceTest, PoolGrowsBeyondItsReserveWithoutLosingTweens) {
  int completions = 0;
  for (int i = 0; i < 100; ++i) tweens.Value(0.f, 1.f, 0.1f, nullptr).OnComplete([&] { ++completions; });
  // 0.1 s is six frames; the seventh absorbs rounding in the sum.
  Frames(7);
  EXPECT_EQ(completions, 100);
}

TEST_F(TweenServiceTest, MoveAtSpeedTakesDistanceOverSpeedAndOutBackOvershoots) {
  Vec3 position;
  float furthest = 0;
  bool done = false;
  const TweenService::Id id = tweens.MoveAtSpeed({0, 0, 0}, {0, 3, 0}, 6.f, [&](Vec3 p) {
                                       position = p;
                                       furthest = std::max(furthest, p.y);
                                     })
                                     .SetEase(Ease::Type::OutBack)
                                     .SetClock(Clock::Real)
                                     .OnComplete([&] { done = true; });
  // The distance of 3 at speed 6 gives 0.5 s, that is 30 frames of real time.
  EXPECT_FLOAT_EQ(tweens.Duration(id), 0.5f);
  Frames(29, 0.f, kFrame);
  EXPECT_FALSE(done);
  Frames(1, 0.f, kFrame);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(position.y, 3.f);
  // OutBack passes its target before settling, so the furthest point lies beyond 3 although the
  // final position is exactly 3.
  EXPECT_GT(furthest, 3.1f);
}

}  // namespace
}  // namespace rw
