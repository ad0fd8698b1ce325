// The touch effect: a burst on touch began, a stream while held, stopped on release, also while
// play is frozen; one emitter survives scene loads.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "game/player/STapEffectEmitter.h"

namespace rw {
namespace {

TEST(TapEffectTest, BurstThenStreamThenStopEvenWhenFrozen) {
  Time::Reset();
  World world;
  world.GetInput().SetScreenSize(1080, 1920);
  World::RegisterScene("TapEffect.Scene", [](World& w) { STapEffectEmitter::Create(w); });
  world.LoadSceneNow("TapEffect.Scene");
  STapEffectEmitter* emitter = STapEffectEmitter::Instance();
  ASSERT_NE(emitter, nullptr);
  Time::timeScale = 0;

  auto frame = [&](auto feed) {
    Input& in = world.GetInput();
    in.BeginFrame();
    feed(in);
    in.EndFrame();
    world.Step();
  };
  frame([](Input&) {});
  frame([](Input& in) { in.OnFingerDown(1, 540, 960); });
  EXPECT_EQ(emitter->_tapParticle->system.AliveCount(), 1);
  EXPECT_TRUE(emitter->_touchParticle->system.IsEmitting());
  // The stream follows the finger, in world units (the screen centre is the world origin).
  frame([](Input& in) { in.OnFingerMove(1, 540 + 100, 960); });
  EXPECT_NEAR(emitter->_touchParticle->GetTransform().Position().x, 1.0f, 0.02f);
  frame([](Input& in) { in.OnFingerUp(1, 640, 960); });
  frame([](Input&) {});
  EXPECT_FALSE(emitter->_touchParticle->system.IsEmitting());

  // A scene that brings its own emitter keeps the first one.
  world.LoadScene("TapEffect.Scene");
  frame([](Input&) {});
  frame([](Input&) {});
  EXPECT_EQ(STapEffectEmitter::Instance(), emitter);
  int emitters = 0;
  world.VisitObjectsWithTag("Untagged", [&](SceneObject& o) {
    emitters += o.GetComponent<STapEffectEmitter>() != nullptr;
    return false;
  });
  EXPECT_EQ(emitters, 1);
}

}  // namespace
}  // namespace rw
