// A steady engine loop allocates nothing: 600 frames of updates, timed sequences, tweens and input
// with every global allocation counted.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace rw {
namespace {

// Moves every frame, waits on both clocks, and keeps a tween going by restarting it from its
// completion (the pool is warm after the first round).
class Busy : public Component {
 public:
  int updates = 0;
  float value = 0;

 protected:
  void OnStart() override {
    StartSequence(Tick(*this));
    Restart();
  }
  void OnUpdate() override {
    ++updates;
    GetTransform().Translate({0.01f, 0, 0});
  }

 private:
  static Sequence Tick(Busy& self) {
    for (;;) {
      co_await NextFrame{};
      co_await WaitSeconds{0.05f};
      co_await WaitRealSeconds{0.02f};
      co_await WaitUntil([&self] { return self.updates % 3 == 0; });
    }
  }
  void Restart() {
    GetWorld().Tweens().Value(0, 1, 0.25f, [this](float v) { value = v; }).SetOwner(this).OnComplete([this] {
      Restart();
    });
  }
};

TEST(SteadyLoopAllocationTest, SixHundredFramesAllocateNothing) {
  Time::Reset();
  World world;
  for (int i = 0; i < 50; ++i) world.CreateObject("busy").AddComponent<Busy>();
  world.GetInput().SetScreenSize(1080, 1920);
  // Warm-up: pools fill, first sequences and tweens start.
  for (int i = 0; i < 120; ++i) world.Step();

  test::AllocationCounter::Start();
  for (int i = 0; i < 600; ++i) {
    Input& input = world.GetInput();
    input.BeginFrame();
    if (i % 40 == 0) input.OnFingerDown(1, 800, 900);
    if (i % 40 == 20) input.OnFingerUp(1, 800, 900);
    input.EndFrame();
    world.Step();
  }
  const long allocations = test::AllocationCounter::Stop();
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace rw
