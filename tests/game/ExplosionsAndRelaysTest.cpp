// The explosion storm (its pool, the main blast, the ring of small ones flying out in real time)
// and the wall's flush-water relay.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/world/ExplosionsRoot.h"
#include "game/world/SpriteAnimationEffect.h"
#include "game/world/WallDecaying.h"
#include "render/SpriteRenderer.h"

namespace rw {
namespace {

// A bare effect: a tintable sprite and no animation, so it plays until told to end.
SpriteAnimationEffect& PlainExplosion(World& w, Transform* parent) {
  SceneObject& o = w.CreateObject("Explosion", parent);
  o.AddComponent<SpriteRenderer>();
  return o.AddComponent<SpriteAnimationEffect>();
}

constexpr Vec3 kRootAt{2, -1, 0};

ExplosionsRoot& MakeRoot(World& world, int pool) {
  World::CreationBatch batch(world);
  SceneObject& o = world.CreateObject("Explosions");
  o.GetTransform().SetPosition(kRootAt);
  auto& root = o.AddComponent<ExplosionsRoot>();
  root._explosionPrefab = PlainExplosion;
  if (pool > 0) root._explosionPreservedNums = pool;
  root._mainExplosionScale = 2.5f;
  root._smallExplosionScale = 0.4f;
  root._smallExplosionRandomScale = 0.2f;
  root._startSmallExplosion = 0.25f;  // 15 frames
  root._smallExplosionColor = {0.9f, 0.3f, 0.1f, 0.8f};
  return root;
}

TEST(ExplosionsAndRelaysTest, PoolRestsUnderTheRootThenMainBlastsAndTheRingFliesOutEvenly) {
  struct Storm {
    int pool;       // <= 0: the default pool
    size_t size;    // explosions in the pool
    float stepDeg;  // angle between neighbouring small explosions
  };
  for (const Storm c : {Storm{0, 10, 40.f}, Storm{4, 4, 120.f}}) {
    SCOPED_TRACE(testing::Message() << "pool " << c.size);
    Time::Reset();
    Time::timeScale = 0;  // the storm runs on real time
    Random::Seed(7);
    World world;
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) world.Step();
    };
    ExplosionsRoot& root = MakeRoot(world, c.pool);
    const auto& pool = root.Explosions();
    ASSERT_EQ(pool.size(), c.size);
    for (SpriteAnimationEffect* e : pool) {
      EXPECT_EQ(e->GetTransform().Parent(), &root.GetTransform());
      EXPECT_FALSE(e->Object().ActiveSelf());
    }

    root.Play();
    const size_t n = pool.size();
    SpriteAnimationEffect* main = pool.back();
    EXPECT_TRUE(main->Object().ActiveSelf());
    EXPECT_TRUE(main->Renderer()->Enabled());
    EXPECT_EQ(main->GetTransform().LocalScale(), (Vec3{2.5f, 2.5f, 2.5f}));

    frames(13);
    for (size_t i = 0; i + 1 < n; ++i) EXPECT_FALSE(pool[i]->Object().ActiveSelf()) << i;
    frames(4);
    for (size_t i = 0; i + 1 < n; ++i) {
      const SpriteAnimationEffect& e = *pool[i];
      ASSERT_TRUE(e.Object().ActiveSelf()) << i;
      EXPECT_EQ(e.Renderer()->color, root._smallExplosionColor) << i;
      const Vec3 s = e.GetTransform().LocalScale();
      EXPECT_GE(s.x, 0.4f) << i;
      EXPECT_LE(s.x, 0.6f) << i;
      EXPECT_EQ(s.y, s.x) << i;
      EXPECT_EQ(s.z, s.x) << i;
    }

    // Long enough for every random start delay to pass and the ring to spread out.
    frames(10);
    float distance = -1;
    for (size_t i = 0; i + 1 < n; ++i) {
      const Vec3 d = pool[i]->GetTransform().Position() - kRootAt;
      EXPECT_NEAR(d.z, 0, 1e-5f) << i;
      const float length = std::sqrt(d.x * d.x + d.y * d.y);
      ASSERT_GT(length, 0.5f) << i;
      if (distance < 0) distance = length;
      EXPECT_NEAR(length, distance, 1e-4f) << i;
      // Measured from straight up, turning counter-clockwise.
      const float deg = std::atan2(-d.x, d.y) / kDeg2Rad;
      EXPECT_NEAR(std::remainder(deg - static_cast<float>(i) * c.stepDeg, 360.f), 0, 0.01f) << i;
      EXPECT_EQ(pool[i]->GetTransform().Parent(), nullptr) << i;
    }
    EXPECT_EQ(Time::time, 0);
  }
  Time::Reset();
}

TEST(ExplosionsAndRelaysTest, RelaysBothFlushWaterEventsAndIsPlacedByItsOwnObject) {
  World world;
  SceneObject& o = world.CreateObject("Wall");
  auto& wall = o.AddComponent<WallDecaying>();
  IFlushWaterTarget& target = wall;
  EXPECT_EQ(&target.FlushPlacement(), &o.GetTransform());
  // With no listeners both events are harmless.
  target.Die();
  target.OnHitFlushWater();

  int died = 0, hit = 0;
  wall._onDieByFlushWater = [&] { ++died; };
  wall._onHitFlushWater = [&] { ++hit; };
  target.OnHitFlushWater();
  EXPECT_EQ(hit, 1);
  EXPECT_EQ(died, 0);
  target.Die();
  EXPECT_EQ(died, 1);
  EXPECT_EQ(hit, 1);
}

}  // namespace
}  // namespace rw
