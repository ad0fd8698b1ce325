// The controller pair and the scene-wide lookups: singletons, duplicates, tags, slow motion, random.
#include <gtest/gtest.h>

#include "support/LogCapture.h"

#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/Time.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/TagLookup.h"
#include "game/controller/Localize.h"

namespace rw {
namespace {

using test::LogCapture;

// Both components go on one object, with SGameController added first. The scene builder below
// calls this on each load, so a second load makes a second pair.
void BuildController(World& w) {
  SceneObject& o = w.CreateObject("GameController");
  o.AddComponent<SGameController>();
  o.AddComponent<SUniqueGameController>();
}

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  World world;
};

TEST_F(ControllerTest, SecondSceneWithItsOwnControllerKeepsTheFirstUnchanged) {
  World::RegisterScene("Controller.A", [](World& w) {
    World::CreationBatch b(w);
    BuildController(w);
  });
  world.LoadSceneNow("Controller.A");
  SUniqueGameController* first = SUniqueGameController::Instance();
  ASSERT_NE(first, nullptr);
  // The 7 marks this instance. If the second load replaced or reset the controller, the pointer
  // check or this number would give it away.
  first->_playStageIdx = 7;
  world.LoadScene("Controller.A");
  world.Step();
  world.Step();
  EXPECT_EQ(SUniqueGameController::Instance(), first);
  EXPECT_EQ(first->_playStageIdx, 7);
  // The duplicate ran its start-up too; texts still come through the one that lives.
  EXPECT_NE(Localize::GetText("Yes"), "NOT FOUND.");
  // The bool adds 0 or 1 per visited object, so a duplicate left in the world would bring the
  // count to 2.
  int controllers = 0;
  world.VisitObjectsWithTag("Untagged", [&](SceneObject& o) {
    controllers += o.GetComponent<SGameController>() != nullptr;
    return false;
  });
  EXPECT_EQ(controllers, 1);
}

TEST_F(ControllerTest, MissingInstanceWarnsAndALiveOneIsFoundAfterTheFirstDies) {
  // Capture starts before the lookup because the call to Instance() itself writes the warning.
  LogCapture log;
  EXPECT_EQ(SGameController::Instance(), nullptr);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"SGameController is nothing"}));
  SceneObject& a = world.CreateObject("a");
  a.AddComponent<SGameController>();
  world.Step();
  a.Destroy();
  world.Step();
  SceneObject& b = world.CreateObject("b");
  // The component is added while its object is inactive and the object is switched on afterwards,
  // so the lookup has to find a controller that came to life late.
  b.SetActive(false);
  auto& second = b.AddComponent<SGameController>();
  b.SetActive(true);
  EXPECT_EQ(SGameController::Instance(), &second);
}

// The warning expected below contains this class name, so the two must change together.
class PathPlayer : public Component {};

TEST_F(ControllerTest, TagLookupTakesTheFirstTaggedObjectWithTheComponent) {
  LogCapture log;
  SceneObject& bare = world.CreateObject("bare");
  bare.SetTag("Player");
  SceneObject& inactive = world.CreateObject("inactive");
  inactive.SetTag("Player");
  inactive.AddComponent<PathPlayer>();
  inactive.SetActive(false);
  // Neither candidate counts: one has the tag but no component, the other has both but is
  // inactive.
  EXPECT_EQ(TagLookup::FindWithTag<PathPlayer>("Player"), nullptr);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"PathPlayer not found in tag \"Player\"."}));
  SceneObject& real = world.CreateObject("real");
  real.SetTag("Player");
  auto& p = real.AddComponent<PathPlayer>();
  EXPECT_EQ(TagLookup::FindWithTag<PathPlayer>("Player"), &p);
}

TEST_F(ControllerTest, SlowMotionEndsAfterRealSecondsAndRestoresTheSavedStep) {
  SGameController::TimeManager tm;
  // The step scales with the time: 0.02 * 0.5 = 0.01. Had the second call saved the current step,
  // 0.01 would be restored at the end.
  tm.StartSlowMotion(2, 0.5f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.01f);
  tm.StartSlowMotion(2, 0.25f);  // already running: the saved step stays the original
  EXPECT_FLOAT_EQ(tm.m_OriginalFixedDeltaTime, 0.02f);
  // Two real seconds are 120 frames at 1/60 s, so 119 leave it running and the next one ends it.
  // Counted in time slowed to 0.25 it would take 480.
  for (int i = 0; i < 119; ++i) {
    Time::BeginFrame();
    tm.Update();
  }
  EXPECT_TRUE(tm.m_IsSlowMotion);
  Time::BeginFrame();
  tm.Update();
  EXPECT_FALSE(tm.m_IsSlowMotion);
  EXPECT_FLOAT_EQ(Time::timeScale, 1);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime, 0.02f);
}

TEST(RandomRangeTest, IntegersAreHalfOpenAndFloatsReachBothEnds) {
  Random::Seed(1);
  // The many draws make a wrong upper bound show up: with 101 included, it would come about once
  // in 101 draws.
  for (int i = 0; i < 200000; ++i) {
    EXPECT_EQ(SUniqueGameController::RandomRange(0, 1), 0);
    const int v = SUniqueGameController::RandomRange(1, 101);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 100);
    const float f = SUniqueGameController::RandomRange(0.8f, 1.f);
    ASSERT_GE(f, 0.8f);
    ASSERT_LE(f, 1.f);
  }
  EXPECT_EQ(SUniqueGameController::RandomRange(1.f, 1.f), 1.f);
  Random::Seed(42);
  const int a = Random::Range(0, 1000);
  Random::Seed(42);
  EXPECT_EQ(Random::Range(0, 1000), a);
}

}  // namespace
}  // namespace rw
