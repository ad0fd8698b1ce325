// Steady render frames allocate nothing once warm: sprites, warmed text and particles, counted
// through every C++ allocation in the process.
#include <atomic>
#include <cstdlib>
#include <new>

// The replacement operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "OffscreenGl.h"
#include "render/Font.h"
#include "render/ParticleSystem.h"
#include "render/Renderer.h"

namespace {
// Replaces the global allocation operators so that a test can count allocations made while a flag
// is on. The test warms the text, runs 60 frames to let buffers grow, then counts over 300 more.
// Each frame queues sprites, particles and text, then flushes them with EndFrame. The operators
// apply to the whole program, so the flag stays off outside the measured stretch.
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
}  // namespace

void* operator new(std::size_t size) {
  // Relaxed order is enough, since only the total matters and no other data is published through
  // it.
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would be taken for a failed allocation, so a zero size asks
  // for one byte.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted there, once.
void* operator new[](std::size_t size) { return operator new(size); }
// The driver's libraries use the nothrow forms; they must pair with the same free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace rw::test {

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
  // Warmed with the same text and style that each frame draws, so its glyphs are made before
  // counting starts.
  font.Warm(caption, style);
  ParticleParams params;
  params.maxParticles = 300;
  // 600 per second living 0.5 s settles at about 300 alive, which is also the pool's cap.
  params.rate = 600;
  params.lifetimeMin = params.lifetimeMax = 0.5f;
  ParticleSystem particles(params);
  particles.Play();

  auto frame = [&](int i) {
    renderer.BeginFrame(1080, 1920, Color::Hex(0x202020));
    renderer.Camera().SetShakeOffset({0.01f * float(i % 5), 0});
    // Fills 60 columns by 50 rows. The rotation changes with every frame, and the three orders
    // interleave, so the batch has sorting to do.
    for (int s = 0; s < 3000; ++s) {
      Sprite sprite;
      sprite.position = {float(s % 60) * 0.18f - 5.4f, float(s / 60) * 0.36f - 9};
      sprite.size = {0.15f, 0.15f};
      sprite.rotation = float(i + s);
      sprite.sortingOrder = int16_t(s % 3);
      renderer.Batch().Draw(sprite);
    }
    particles.Step(1 / 60.f);
    particles.Draw(renderer.Batch());
    font.Draw(renderer.Batch(), caption, {540, 1700}, style);
    renderer.EndFrame();
  };
  for (int i = 0; i < 60; ++i) frame(i);  // warm-up: queues reach their peak
  g_allocations = 0;
  g_counting = true;
  for (int i = 60; i < 360; ++i) frame(i);
  // Counting stops before the checks, so what the test framework allocates stays out of the total.
  g_counting = false;
  EXPECT_EQ(g_allocations.load(), 0);
  // Shows that the measured frames really had particles in them.
  EXPECT_GT(particles.AliveCount(), 0);
}

}  // namespace rw::test
