// Steady render frames allocate nothing once warm: sprites, warmed text and particles, counted
// through every C++ allocation in the process.

#include "AllocationCounter.h"
#include "render/OffscreenGl.h"
#include "render/Font.h"
#include "render/ParticleSystem.h"
#include "render/Renderer.h"

namespace rw::test {

// Renders frames of sprites, particles and one styled caption off-screen, and counts allocations
// only after a warm-up. The caption's glyphs are warmed with the same style that later draws them,
// and each frame runs the whole cycle from BeginFrame to EndFrame.
class FrameAllocationTest : public OffscreenGl {};

TEST_F(FrameAllocationTest, SteadyFramesAllocateNothing) {
  Renderer renderer;
  ASSERT_TRUE(renderer.Init());
  Font font;
  ASSERT_TRUE(font.Load());
  Font::Style style;
  style.size = 60;
  style.outlineWidth = 4;
  style.shadowOffset = {3, -3};
  style.maxWidth = 600;
  style.view = Renderer::kCanvasView;
  const char* caption = "SCORE 12345  コンボ！ tap to clean the ring";
  font.Warm(caption, style);
  ParticleParams params;
  params.maxParticles = 300;
  // 600 a second living 0.5 s makes 300 alive, exactly maxParticles, and the 60 warm-up steps last
  // one second, long enough to get there.
  params.rate = 600;
  params.lifetimeMin = params.lifetimeMax = 0.5f;
  ParticleSystem particles(params);
  particles.Play();

  auto frame = [&](int i) {
    renderer.BeginFrame(1080, 1920, Color::Hex(0x202020));
    renderer.Camera().SetShakeOffset({0.01f * float(i % 5), 0});
    for (int s = 0; s < 3000; ++s) {
      Sprite sprite;
      sprite.position = {float(s % 60) * 0.18f - 5.4f, float(s / 60) * 0.36f - 9};
      sprite.size = {0.15f, 0.15f};
      sprite.rotation = float(i + s);
      // Neighbouring sprites get orders 0, 1, 2 in turn, so they are not submitted in sorted
      // order.
      sprite.sortingOrder = int16_t(s % 3);
      renderer.Batch().Draw(sprite);
    }
    particles.Step(1 / 60.f);
    particles.Draw(renderer.Batch());
    font.Draw(renderer.Batch(), caption, {540, 1700}, style);
    renderer.EndFrame();
  };
  for (int i = 0; i < 60; ++i) frame(i);  // warm-up: queues reach their peak
  test::AllocationCounter::Start();
  for (int i = 60; i < 360; ++i) frame(i);
  const long allocations = test::AllocationCounter::Stop();
  EXPECT_EQ(allocations, 0);
  // Shows that the count was taken with particles still alive.
  EXPECT_GT(particles.AliveCount(), 0);
}

}  // namespace rw::test
