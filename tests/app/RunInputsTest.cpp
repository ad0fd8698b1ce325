// The input boundary: every event the simulation takes becomes a run input and comes back as the
// same event on the same screen (positions on the record's grid), scaled on another screen; events
// the simulation never sees are not recorded.
#include "app/RunInputs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rw {
namespace {

using Type = PlatformEvent::Type;

PlatformEvent Event(Type type, float x = 0, float y = 0) {
  PlatformEvent e;
  e.type = type;
  e.x = x;
  e.y = y;
  return e;
}

TEST(RunInputsTest, EventsComeBackAsTheyWereFed) {
  PlatformEvent finger = Event(Type::FingerMove, 810.25f, 1920);
  finger.fingerId = 123456789012345LL;
  PlatformEvent mouse = Event(Type::MouseDown, 0, 17);
  mouse.mouseButton = 3;
  PlatformEvent key = Event(Type::KeyDown);
  key.key = PlatformEvent::Key::Enter;
  PlatformEvent resize = Event(Type::DrawableResized);
  resize.width = 720;
  resize.height = 1280;
  const PlatformEvent cases[] = {finger, Event(Type::FingerDown, 540, 960), Event(Type::FingerUp, 1, 2),
                                 mouse, Event(Type::MouseMove, 100, 200), key, resize,
                                 Event(Type::FocusLost), Event(Type::FocusGained), Event(Type::Minimized),
                                 Event(Type::Restored)};
  for (const PlatformEvent& e : cases) {
    RunInput in;
    ASSERT_TRUE(RunInputs::FromEvent(e, 1080, 1920, in)) << static_cast<int>(e.type);
    const auto back = RunInputs::ToEvent(in, 1080, 1920);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type, e.type);
    EXPECT_EQ(back->fingerId, e.fingerId);
    EXPECT_EQ(back->mouseButton, e.mouseButton);
    EXPECT_EQ(back->key, e.key);
    EXPECT_EQ(back->width, e.width);
    EXPECT_EQ(back->height, e.height);
    // Within a hundredth of a pixel, and fed again it lands on the same grid point.
    EXPECT_NEAR(back->x, e.x, 0.01f);
    EXPECT_NEAR(back->y, e.y, 0.02f);
    RunInput again;
    ASSERT_TRUE(RunInputs::FromEvent(*back, 1080, 1920, again));
    EXPECT_EQ(again, in);
  }
}

TEST(RunInputsTest, PositionsAreFractionsOfTheScreen) {
  RunInput in;
  ASSERT_TRUE(RunInputs::FromEvent(Event(Type::FingerDown, 810, 480), 1080, 1920, in));
  const auto half = RunInputs::ToEvent(in, 540, 960);
  EXPECT_NEAR(half->x, 405, 0.01f);
  EXPECT_NEAR(half->y, 240, 0.01f);
  // Off the screen (a drag past its edge) or not a number: clamped to the edge.
  const std::pair<float, uint32_t> edges[] = {{-5, 0}, {1200, RunInput::kPositionScale}, {NAN, 0}};
  for (const auto& [x, expected] : edges) {
    ASSERT_TRUE(RunInputs::FromEvent(Event(Type::FingerMove, x, 0), 1080, 1920, in));
    EXPECT_EQ(in.x, expected) << x;
  }
}

TEST(RunInputsTest, EventsTheSimulationDoesNotTakeAreNotRecorded) {
  PlatformEvent repeat = Event(Type::KeyDown);
  repeat.key = PlatformEvent::Key::Left;
  repeat.repeat = true;
  PlatformEvent noKey = Event(Type::KeyUp);
  PlatformEvent wheel = Event(Type::MouseDown);
  wheel.mouseButton = 4;
  PlatformEvent badSize = Event(Type::DrawableResized);
  const PlatformEvent cases[] = {Event(Type::Quit), Event(Type::Terminating), Event(Type::TextInput),
                                 Event(Type::TextEditing), Event(Type::TextBackspace), Event(Type::LowMemory),
                                 repeat, noKey, wheel, badSize};
  for (const PlatformEvent& e : cases) {
    RunInput in;
    EXPECT_FALSE(RunInputs::FromEvent(e, 1080, 1920, in)) << static_cast<int>(e.type);
  }
  RunInput advert;
  advert.kind = RunInput::Kind::AdvertResult;
  EXPECT_FALSE(RunInputs::ToEvent(advert, 1080, 1920));
}

}  // namespace
}  // namespace rw
