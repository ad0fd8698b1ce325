// The metaball effect's cost per frame, offscreen at 1080x1920: a play field's worth of sprites
// (background, 300 blob sprites on two tinted layers, 400 others) drawn plain and through the
// effect. A frame is: queue, draw, wait for the GPU (glFinish). Prints median and p99 in ms.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/Time.h"
#include "engine/World.h"
#include "game/effects/MetaballCameraEffect2.h"
#include "platform/Clock.h"
#include "platform/Window.h"
#include "render/Renderer.h"

namespace {

// Draws the same moving sprites twice in one process, first without the effect component and then
// with it, and prints a line for each run. Measure steps the world, fills the batch through Queue
// and draws it with ScreenEffects::RenderWorld, with the same calls in both runs. The plain run
// has to come first, because the component stays in the world once it is added.
constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kFrames = 240, kWarmup = 30;
constexpr int8_t kBgLayer = -50, kMainLayer = 0, kBlobLayers[] = {10, 11};

void Queue(rw::Renderer& renderer, int frame) {
  rw::SpriteBatch& batch = renderer.Batch();
  rw::Sprite bg;
  bg.position = {kWidth / 2.f, kHeight / 2.f};
  bg.size = {float(kWidth), float(kHeight)};
  bg.color = rw::Color::Hex(0xe8f4f8);
  bg.sortingLayer = kBgLayer;
  bg.view = rw::Renderer::kScreenView;
  batch.Draw(bg);
  for (int i = 0; i < 700; ++i) {
    // Positions depend on the frame number alone, so both runs draw the same pictures; the 0.37
    // offset keeps neighbours from moving in step.
    const float t = float(frame) / 60.f + float(i) * 0.37f;
    rw::Sprite s;
    // A grid of 30 columns and 24 rows: sprite 699 sits at column 9, row 23, around (344, 1860),
    // and circles by 30 pixels.
    s.position = {float(i % 30) * 36.f + 20 + std::sin(t) * 30.f, float(i / 30) * 80.f + 20 + std::cos(t) * 30.f};
    s.size = i < 300 ? rw::Vec2{90, 90} : rw::Vec2{30, 30};
    s.sortingLayer = i < 300 ? kBlobLayers[i % 2] : kMainLayer;
    s.color = rw::Color(0.3f, 0.6f, 0.9f, 1);
    s.view = rw::Renderer::kScreenView;
    batch.Draw(s);
  }
}

void Measure(const char* label, rw::Renderer& renderer, rw::World& world) {
  std::vector<double> ms;
  for (int frame = 0; frame < kWarmup + kFrames; ++frame) {
    // The step comes before the clock starts, so simulation time is left out of the figure.
    world.Step();
    const double start = rw::Clock::Now();
    renderer.BeginFrame(kWidth, kHeight, rw::Color(0, 0, 0, 1));
    Queue(renderer, frame);
    rw::ScreenEffects::RenderWorld(renderer);
    renderer.EndFrame();
    glFinish();
    if (frame >= kWarmup) ms.push_back((rw::Clock::Now() - start) * 1000.0);
  }
  std::sort(ms.begin(), ms.end());
  // With 240 samples these are entries 120 and 237 of the sorted list, so p99 is the third slowest
  // frame.
  std::printf("%-22s median %6.2f ms   p99 %6.2f ms\n", label, ms[ms.size() / 2], ms[ms.size() * 99 / 100]);
}

}  // namespace

int main() {
  rw::Window window;
  rw::Window::Config config;
  config.headless = true;
  if (!window.Open(config)) {
    std::fprintf(stderr, "no GL window: %s\n", window.LastError().c_str());
    return 1;
  }
  // Declared after the window, so it is destroyed before it.
  rw::Renderer renderer;
  if (!renderer.Init()) return 1;
  rw::Time::Reset();
  rw::World world;
  Measure("plain", renderer, world);
  auto& effect = world.CreateObject("camera").AddComponent<rw::MetaballCameraEffect2>();
  effect.bgCamera = rw::SpriteBatch::LayerRange(kBgLayer, kBgLayer);
  effect.mainCamera = rw::SpriteBatch::LayerRange(kMainLayer, kMainLayer);
  // One range per blob layer, 10 and then 11. The colour list below is written by hand and does
  // not grow with kBlobLayers.
  for (int8_t layer : kBlobLayers) effect.metaballCameras.push_back(rw::SpriteBatch::LayerRange(layer, layer));
  effect.metaballColor = {rw::Color::Hex(0x40c0a0), rw::Color::Hex(0xc04080)};
  Measure("metaball, 2 layers", renderer, world);
  if (!effect.IsSupported()) std::printf("(the effect was not supported here: the second figure is plain)\n");
  return 0;
}
