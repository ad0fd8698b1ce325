// The engine's touch model: phases across frames, coordinate flip, mouse and key touches.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Input.h"

namespace rw {
namespace {

using Phase = Input::Phase;

// Feeds finger, mouse and key events to an Input and checks what it reports one frame at a time.
// Each test hands its events to Frame, which places them between BeginFrame and EndFrame, and then
// reads the getters, so an expectation describes the frame just closed. A Frame call without
// events still does work: it ages the touches, turning Began into Stationary and dropping those
// that have Ended. The screen size set in SetUp underlies the expected positions, since y is
// flipped against the height and key touches are placed by fractions of the screen.
class InputModelTest : public ::testing::Test {
 protected:
  void SetUp() override { input.SetScreenSize(1080, 1920); }
  // One frame: the events arrive between BeginFrame and EndFrame.
  void Frame(const std::function<void()>& events = [] {}) {
    input.BeginFrame();
    events();
    input.EndFrame();
  }
  Input input;
};

TEST_F(InputModelTest, FingerGoesThroughItsPhasesInPixelsWithYUp) {
  Frame([&] { input.OnFingerDown(7, 100, 300); });
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).id, 7);
  EXPECT_EQ(input.GetTouch(0).phase, Phase::Began);
  // Events measure y from the top and touches report it from the bottom: 1920 - 300 = 1620. x
  // passes through unchanged.
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{100, 1620}));
  Frame();
  EXPECT_EQ(input.GetTouch(0).phase, Phase::Stationary);
  Frame([&] { input.OnFingerMove(7, 130, 260); });
  EXPECT_EQ(input.GetTouch(0).phase, Phase::Moved);
  // The delta is taken after the flip: y goes from 1620 to 1920 - 260 = 1660, so a finger moving
  // up the screen gives +40.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{30, 40}));
  Frame([&] { input.OnFingerUp(7, 130, 260); });
  // An Ended touch stays listed for this one frame, which is why index 0 can still be read; the
  // next frame removes it.
  EXPECT_EQ(input.GetTouch(0).phase, Phase::Ended);
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);
}

// One touch can show only one phase per frame, so a release arriving in the same frame as its
// press is held back and shown in the next. Without that, a quick tap would be lost or would never
// show Began.
TEST_F(InputModelTest, PressAndReleaseBetweenTwoFramesStillGivesBeganThenEnded) {
  struct Case {
    const char* name;
    std::function<void(Input&)> events;
  };
  const Case cases[] = {
      {"finger", [](Input& in) { in.OnFingerDown(1, 10, 10); in.OnFingerUp(1, 10, 10); }},
      {"mouse", [](Input& in) { in.OnMouseButton(0, true, 10, 10); in.OnMouseButton(0, false, 10, 10); }},
      {"key", [](Input& in) { in.OnKey(Input::Key::Right, true); in.OnKey(Input::Key::Right, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own Input, so a touch or held button left by one source cannot change the
    // count for the next.
    Input in;
    in.SetScreenSize(1080, 1920);
    in.BeginFrame();
    c.events(in);
    in.EndFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, Phase::Began);
    in.BeginFrame();
    in.EndFrame();
    ASSERT_EQ(in.TouchCount(), 1);
    EXPECT_EQ(in.GetTouch(0).phase, Phase::Ended);
    in.BeginFrame();
    in.EndFrame();
    EXPECT_EQ(in.TouchCount(), 0);
  }
}

TEST_F(InputModelTest, TouchesKeepTheOrderTheyBeganIn) {
  // The ids go down, 5 then 2, so a list sorted by id would fail here.
  Frame([&] { input.OnFingerDown(5, 0, 0); });
  Frame([&] { input.OnFingerDown(2, 50, 0); });
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).id, 5);
  EXPECT_EQ(input.GetTouch(1).id, 2);
  EXPECT_EQ(input.GetTouch(1).phase, Phase::Began);
  Frame([&] { input.OnFingerUp(5, 0, 0); });
  EXPECT_EQ(input.GetTouch(0).phase, Phase::Ended);
  Frame();
  ASSERT_EQ(input.TouchCount(), 1);
  // Finger 2 moves from index 1 to index 0 once finger 5 is gone. An index is not stable across
  // frames; only the id follows a finger.
  EXPECT_EQ(input.GetTouch(0).id, 2);
}

TEST_F(InputModelTest, MouseMakesATouchOnlyWhileNoFingerIsDown) {
  Frame([&] { input.OnMouseButton(0, true, 200, 1920); });
  ASSERT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).id, Input::kMouseTouchId);
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{200, 0}));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  Frame([&] { input.OnMouseMove(220, 1900); });
  // The Down query holds only for the frame of the press, while GetMouseButton stays true until
  // the release.
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_EQ(input.GetTouch(0).phase, Phase::Moved);
  EXPECT_EQ(input.MousePosition(), (Vec2{220, 20}));
  Frame([&] { input.OnMouseButton(0, false, 220, 1900); });
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));
  // Lets the ended mouse touch leave the list, so the finger below starts from an empty one.
  Frame();

  Frame([&] { input.OnFingerDown(1, 0, 0); });
  Frame([&] { input.OnMouseButton(0, true, 5, 5); });
  // The finger held since the previous frame keeps the mouse press from adding a second touch.
  EXPECT_EQ(input.TouchCount(), 1);
  EXPECT_TRUE(input.GetMouseButtonDown(0));  // the button itself still counts
  EXPECT_FALSE(input.GetMouseButtonDown(1));
  EXPECT_FALSE(input.GetMouseButtonDown(99));
}

TEST_F(InputModelTest, ArrowKeysHoldATouchOnTheirHalfOfTheScreen) {
  Frame([&] { input.OnKey(Input::Key::Left, true); });
  ASSERT_EQ(input.TouchCount(), 1);
  // A quarter of the width and half the height: 1080 / 4 = 270 and 1920 / 2 = 960. The right key
  // uses three quarters, 810.
  EXPECT_EQ(input.GetTouch(0).position, (Vec2{270, 960}));
  EXPECT_TRUE(input.GetKeyDown(Input::Key::Left));
  Frame([&] { input.OnKey(Input::Key::Left, true); });  // key repeat
  EXPECT_EQ(input.TouchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, Phase::Stationary);
  EXPECT_FALSE(input.GetKeyDown(Input::Key::Left));
  EXPECT_TRUE(input.GetKey(Input::Key::Left));
  // Different keys do not wait for each other: the left touch ends and the right one begins in the
  // same frame, so both are listed.
  Frame([&] { input.OnKey(Input::Key::Left, false); input.OnKey(Input::Key::Right, true); });
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).phase, Phase::Ended);
  EXPECT_EQ(input.GetTouch(1).position, (Vec2{810, 960}));
  EXPECT_TRUE(input.GetKeyUp(Input::Key::Left));
}

TEST_F(InputModelTest, KeyPressedAndReleasedTwiceInOneFrameIsSpreadOverFrames) {
  Frame([&] {
    for (int i = 0; i < 2; ++i) {
      input.OnKey(Input::Key::Escape, true);
      input.OnKey(Input::Key::Escape, false);
    }
  });
  // The first value belongs to the frame that took all four events, as the loop reads before it
  // steps. Press, release, press and release then take one frame each, so Down is true in the
  // first and third.
  const bool expectedDown[] = {true, false, true, false, false};
  for (bool down : expectedDown) {
    EXPECT_EQ(input.GetKeyDown(Input::Key::Escape), down);
    Frame();
  }
}

TEST_F(InputModelTest, CancelAllCancelsTouchesAndReleasesButtons) {
  Frame([&] { input.OnFingerDown(1, 0, 0); input.OnKey(Input::Key::F11, true); });
  Frame([&] { input.CancelAll(); });
  EXPECT_EQ(input.GetTouch(0).phase, Phase::Canceled);
  // The key was never released by an event; CancelAll itself produces the release.
  EXPECT_TRUE(input.GetKeyUp(Input::Key::F11));
  Frame();
  EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputModelTest, FingersBeyondCapacityAreIgnored) {
  Frame([&] {
    for (int i = 0; i < Input::kMaxTouches + 4; ++i) input.OnFingerDown(i, 0, 0);
  });
  EXPECT_EQ(input.TouchCount(), Input::kMaxTouches);
  // This id was among the four turned away, so its release must not end a touch that was kept.
  Frame([&] { input.OnFingerUp(Input::kMaxTouches + 1, 0, 0); });
  for (int i = 0; i < input.TouchCount(); ++i) EXPECT_EQ(input.GetTouch(i).phase, Phase::Stationary);
}

}  // namespace
}  // namespace rw
