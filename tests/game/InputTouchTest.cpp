// The touch reader's event sequences (tap, hold, swipe, second finger) and the mouse-or-touch
// queries, driven through the engine's touch model one frame at a time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "game/player/InputTouch.h"
#include "game/player/MouseAndTouchInputUtil.h"

namespace rw {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Events of one step as letters: J touch began, S swipe, D hold started, U hold ended, T tap.
std::string Events(const InputTouch& reader) {
  std::string e;
  if (reader.IsJustTouch()) e += 'J';
  if (reader.IsSwipe()) e += 'S';
  if (reader.IsTouchDown()) e += 'D';
  if (reader.IsTouchUp()) e += 'U';
  if (reader.IsTap()) e += 'T';
  return e;
}

// The first step (counting from the touch's first step) whose accumulated frame time passes the
// threshold, accumulated exactly as the reader does.
int FirstStepPast(float threshold) {
  float timer = 0;
  int steps = 0;
  while (!(timer > threshold)) {
    timer += kFrame;
    ++steps;
  }
  return steps;
}

class InputTouchTest : public ::testing::Test {
 protected:
  void SetUp() override { input.SetScreenSize(1080, 1920); }
  // Runs `frames` frames; events(frame) feeds that frame's platform events. Returns each step's
  // events, keyed by frame, for the steps that had any.
  std::vector<std::pair<int, std::string>> Run(int frames, const std::function<void(int)>& events) {
    std::vector<std::pair<int, std::string>> log;
    for (int f = 0; f < frames; ++f) {
      input.BeginFrame();
      events(f);
      input.EndFrame();
      reader.ManualUpdate(kFrame);
      if (const std::string e = Events(reader); !e.empty()) log.emplace_back(f, e);
    }
    return log;
  }
  using Log = std::vector<std::pair<int, std::string>>;
  Input input;
  InputTouch reader{input};
};

TEST_F(InputTouchTest, ShortTouchIsATapAndNeverAHold) {
  const auto log = Run(20, [&](int f) {
    if (f == 0) input.OnFingerDown(1, 500, 500);
    if (f == 12) input.OnFingerUp(1, 500, 500);  // 0.2 s later
  });
  EXPECT_EQ(log, (Log{{0, "J"}, {12, "T"}}));
}

TEST_F(InputTouchTest, StillTouchBecomesAHoldAndEndsAsOne) {
  bool trackedThroughout = true;
  const auto log = Run(64, [&](int f) {
    // Before frame f's events the reader shows step f - 1.
    if (f >= 1 && f <= 60) trackedThroughout = trackedThroughout && reader.IsTouch();
    if (f == 0) input.OnFingerDown(1, 500, 500);
    if (f == 60) input.OnFingerUp(1, 500, 500);  // 1 s later
  });
  EXPECT_TRUE(trackedThroughout);
  EXPECT_FALSE(reader.IsTouch());
  EXPECT_EQ(log, (Log{{0, "J"}, {FirstStepPast(0.3f), "D"}, {60, "U"}}));
}

TEST_F(InputTouchTest, DragGivesASwipeEveryStretchPastSeventyPixelsAndRestartsTheHoldTimer) {
  // 10 px to the right per frame from x = 100 for 20 frames (200 px), then still.
  const auto log = Run(60, [&](int f) {
    if (f == 0) input.OnFingerDown(1, 100, 900);
    if (f >= 1 && f <= 20) input.OnFingerMove(1, 100.f + 10.f * f, 900);
  });
  const int holdStep = 16 + FirstStepPast(0.3f);
  EXPECT_EQ(log, (Log{{0, "J"}, {8, "S"}, {16, "S"}, {holdStep, "D"}}));
  EXPECT_EQ(reader.SwipeDir(), (Vec2{40, 0}));  // from the last swipe point at 260 to 300
  EXPECT_EQ(reader.TouchPos(), (Vec2{300, 1920 - 900}));
}

TEST_F(InputTouchTest, SecondFingerDoesNotEndTheTouch) {
  const auto log = Run(20, [&](int f) {
    if (f == 0) input.OnFingerDown(1, 100, 100);
    if (f == 2) input.OnFingerDown(2, 900, 100);
    if (f == 5) input.OnFingerUp(1, 100, 100);
    if (f == 10) input.OnFingerUp(2, 900, 100);
  });
  // Once the first finger is gone the second is followed: its distance from the start is a swipe.
  EXPECT_EQ(log, (Log{{0, "J"}, {6, "S"}, {10, "T"}}));
  EXPECT_EQ(reader.TouchPos(), (Vec2{900, 1820}));
}

TEST_F(InputTouchTest, TouchThatVanishedWhileNotSteppedCountsAsEnded) {
  Run(1, [&](int) { input.OnFingerDown(1, 100, 100); });
  // The owner pauses; the finger lifts and is gone before the next step.
  for (int f = 0; f < 3; ++f) {
    input.BeginFrame();
    if (f == 0) input.OnFingerUp(1, 100, 100);
    input.EndFrame();
  }
  ASSERT_EQ(input.TouchCount(), 0);
  reader.ManualUpdate(kFrame);
  EXPECT_TRUE(reader.IsTap());
  EXPECT_FALSE(reader.IsTouch());
}

TEST_F(InputTouchTest, MouseAndTouchQueries) {
  const struct {
    const char* name;
    std::function<void()> events;
    bool down, held;
  } frames[] = {
      {"nothing", [] {}, false, false},
      {"finger begins", [&] { input.OnFingerDown(1, 0, 0); }, true, false},
      {"finger stays", [] {}, false, true},
      {"finger moves", [&] { input.OnFingerMove(1, 5, 0); }, false, true},
      {"finger ends", [&] { input.OnFingerUp(1, 5, 0); }, false, false},
      {"gone", [] {}, false, false},
      {"right button down", [&] { input.OnMouseButton(1, true, 0, 0); }, true, true},
      {"right button held", [] {}, false, true},
  };
  for (const auto& frame : frames) {
    input.BeginFrame();
    frame.events();
    input.EndFrame();
    EXPECT_EQ(MouseAndTouchInputUtil::GetMouseButtonDown(input, 1), frame.down) << frame.name;
    EXPECT_EQ(MouseAndTouchInputUtil::GetMouseButton(input, 1), frame.held) << frame.name;
  }
}

}  // namespace
}  // namespace rw
