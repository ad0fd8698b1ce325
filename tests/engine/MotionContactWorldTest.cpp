// Sensor contacts: begin once per overlap start, shapes, safe removal during dispatch, layers.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/ContactWorld.h"

namespace rw {
namespace {

// Places circles and boxes in a ContactWorld, steps it, and checks which pairs are reported as
// newly overlapping. Bodies are created, moved and switched through a BodyId, while events name
// shapes by the Key given when the shape was added. Moving a body reports nothing by itself: Step
// finds the overlaps, and ForEachBegin then hands out the begins of that step.
constexpr float kStep = 1.f / 60.f;
using Key = ContactWorld::Key;

class ContactWorldTest : public ::testing::Test {
 protected:
  // Puts the smaller key first in each pair, so callers need not care which side an event names
  // first. The order of the pairs themselves is kept.
  std::vector<std::pair<Key, Key>> StepAndCollect() {
    world.Step(kStep);
    std::vector<std::pair<Key, Key>> begins;
    world.ForEachBegin([&](Key a, Key b) { begins.emplace_back(std::min(a, b), std::max(a, b)); });
    return begins;
  }
  // With the default radius, two circles overlap when their centres are less than 1 apart.
  ContactWorld::BodyId Circle(Key key, Vec2 at, float radius = 0.5f, int layer = 0) {
    const auto body = world.CreateBody(at);
    EXPECT_TRUE(world.AddCircle(body, key, layer, radius));
    return body;
  }
  ContactWorld world;
};

TEST_F(ContactWorldTest, BeginFiresOncePerOverlapStart) {
  Circle(1, {0, 0});
  const auto mover = Circle(2, {5, 0});
  const struct {
    float x;
    size_t begins;
  } path[] = {{5, 0}, {0.8f, 1}, {0.6f, 0}, {0.2f, 0}, {3, 0}, {1.2f, 0}, {0.9f, 1}, {0.9f, 0}};
  // The circles meet below a distance of 1. Going to 0.8 begins a contact, 0.6 and 0.2 only
  // continue it, 3 ends it, 1.2 is still apart, and 0.9 begins it anew; staying at 0.9 adds
  // nothing.
  for (const auto& step : path) {
    world.SetTransform(mover, {step.x, 0}, 0);
    const auto begins = StepAndCollect();
    ASSERT_EQ(begins.size(), step.begins) << "at x = " << step.x;
    if (!begins.empty()) {
      EXPECT_EQ(begins[0], (std::pair<Key, Key>{1, 2}));
    }
  }
}

TEST_F(ContactWorldTest, CirclesAndRotatedBoxesOverlapByTheirShapes) {
  const struct {
    const char* name;
    Vec2 circleAt;
    float boxAngle;
    bool touches;
  } cases[] = {
      {"beside the box", {1.4f, 0}, 0, true},
      {"clear of the box", {1.6f, 0}, 0, false},
      {"off the corner of a square box", {1.2f, 1.2f}, 0, true},
      {"off the corner after turning 45 degrees", {1.2f, 1.2f}, 45, false},
      {"on the turned box's corner axis", {1.8f, 0}, 45, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ContactWorld local;
    const auto box = local.CreateBody({0, 0}, c.boxAngle);
    // The sizes are half extents, so the unturned side lies at x = 1. A ball at 1.4 reaches back
    // to 0.9 and touches; at 1.6 it reaches only 1.1. Turned by 45 degrees, the corner lies at
    // about 1.41 on the x axis, past the 1.3 reached by the ball at 1.8, while the ball at (1.2,
    // 1.2) now faces a flat side and stays about 0.2 clear.
    ASSERT_TRUE(local.AddBox(box, 10, 0, {1, 1}));
    const auto ball = local.CreateBody(c.circleAt);
    ASSERT_TRUE(local.AddCircle(ball, 20, 0, 0.5f));
    local.Step(kStep);
    int begins = 0;
    local.ForEachBegin([&](Key, Key) { ++begins; });
    EXPECT_EQ(begins, c.touches ? 1 : 0);
  }
}

TEST_F(ContactWorldTest, DestroyingABodyDuringDispatchIsDeferredAndSkipsItsLaterEvents) {
  const auto hub = Circle(1, {0, 0});
  Circle(2, {0.6f, 0});
  Circle(3, {-0.6f, 0});
  world.Step(kStep);
  // The hub touches both neighbours, which are 1.2 apart and do not touch each other.
  ASSERT_EQ(world.BeginCount(), 2u);
  int calls = 0;
  world.ForEachBegin([&](Key, Key) {
    ++calls;
    world.DestroyBody(hub);
    EXPECT_FALSE(world.IsAlive(hub));
  });
  // The second event also involves the hub, so it is skipped once the hub has been destroyed by
  // the first.
  EXPECT_EQ(calls, 1);
  const auto reused = Circle(4, {0, 0});  // takes the freed slot
  EXPECT_FALSE(world.IsAlive(hub));
  EXPECT_TRUE(world.IsAlive(reused));
  world.SetTransform(hub, {9, 9}, 0);  // a stale id names nothing
  // The new circle meets both neighbours. Had the stale id moved it to (9, 9), there would be
  // none.
  EXPECT_EQ(StepAndCollect().size(), 2u);
}

TEST_F(ContactWorldTest, DisabledBodiesHaveNoContactsAndBeginAgainWhenEnabled) {
  Circle(1, {0, 0});
  const auto other = Circle(2, {0.5f, 0});
  EXPECT_EQ(StepAndCollect().size(), 1u);
  world.SetEnabled(other, false);
  EXPECT_EQ(StepAndCollect().size(), 0u);
  world.SetEnabled(other, true);
  EXPECT_EQ(StepAndCollect().size(), 1u);
}

TEST_F(ContactWorldTest, TurningABodyOffAndOnBetweenStepsBeginsItsOverlapsAgain) {
  Circle(1, {0, 0});
  const auto other = Circle(2, {0.5f, 0});
  EXPECT_EQ(StepAndCollect().size(), 1u);
  world.SetEnabled(other, false);  // a pooled object put away and taken out again at once
  world.SetEnabled(other, true);
  // The overlap was never absent during a step, yet switching the body off forgets it, so an
  // object reused from a pool gets its begin event.
  EXPECT_EQ(StepAndCollect().size(), 1u);
  world.SetEnabled(other, true);  // already on: nothing changes
  EXPECT_EQ(StepAndCollect().size(), 0u);
}

TEST_F(ContactWorldTest, BeginsOfAStepComeOlderShapeFirstWhereverTheShapesLie) {
  // Made right to left, so neither position nor layer order matches creation order.
  Circle(1, {0.9f, 0});
  Circle(2, {0.3f, 0});
  Circle(3, {-0.3f, 0});
  const auto wall = world.CreateBody({0, 0.55f}, 0, true);
  ASSERT_TRUE(world.AddBox(wall, 4, 0, {2, 0.1f}));
  const auto otherWall = world.CreateBody({0, 0.7f}, 0, true);
  ASSERT_TRUE(world.AddBox(otherWall, 5, 0, {2, 0.1f}));  // two static bodies never meet
  world.Step(kStep);
  std::vector<std::pair<Key, Key>> begins;
  // Collected directly, because StepAndCollect sorts within each pair and would hide which shape
  // came first.
  world.ForEachBegin([&](Key a, Key b) { begins.emplace_back(a, b); });
  // Neighbouring circles are 0.6 apart and meet; 1 and 3 are 1.2 apart and do not. The first wall
  // starts at y = 0.45, within the circles' reach of 0.5, and the second at 0.6, beyond it.
  EXPECT_EQ(begins, (std::vector<std::pair<Key, Key>>{{1, 2}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}));
}

TEST_F(ContactWorldTest, NamedLayersDecideWhichShapesMeet) {
  const int wall = ContactWorld::RegisterLayer("Wall");
  const int player = ContactWorld::RegisterLayer("Player");
  EXPECT_GT(wall, 0);
  // Registering a name again returns the same number, so several places can register a layer
  // without agreeing on who does it first.
  EXPECT_EQ(ContactWorld::RegisterLayer("Wall"), wall);
  EXPECT_EQ(ContactWorld::NameToLayer("Player"), player);
  EXPECT_EQ(ContactWorld::NameToLayer("Default"), 0);
  EXPECT_EQ(ContactWorld::NameToLayer("Nowhere"), -1);
  EXPECT_EQ(ContactWorld::LayerToName(wall), "Wall");
  EXPECT_EQ(ContactWorld::LayerToName(99), "");

  Circle(1, {0, 0}, 0.5f, wall);
  Circle(2, {0.6f, 0}, 0.5f, wall);
  world.SetLayersCollide(wall, wall, false);
  Circle(3, {-0.3f, 0.6f}, 0.5f, player);
  // Circles 1 and 2 overlap, but their layer pair is turned off. 1 and 3 are about 0.67 apart and
  // meet; 2 and 3 are about 1.08 apart.
  EXPECT_EQ(StepAndCollect(), (std::vector<std::pair<Key, Key>>{{1, 3}}));
  // Layers run from 0 to kMaxLayers - 1, so this first number past the end is refused.
  EXPECT_FALSE(world.AddCircle(world.CreateBody({}), 4, ContactWorld::kMaxLayers, 1));
}

}  // namespace
}  // namespace rw
