// Figures for the motion pieces: tween stepping, spline sampling, the direction angle, the touch
// model with its reader, and sensor contacts; each also prints heap allocations per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "engine/ConstantSpeedSpline.h"
#include "engine/ContactWorld.h"
#include "engine/Input.h"
#include "engine/TweenService.h"
#include "game/player/InputTouch.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/ScenePath.h"

namespace rw {
namespace {

// Each benchmark prepares its objects, then gives Measure a body that does one frame's or one
// sample's work. Measure runs that body inside the timed loop with the allocation counter on. Time
// is simulated: the bodies advance by a fixed kFrame or a fixed path step, so the work does not
// depend on how fast the machine runs. The spline and heading cases share the closed ellipse that
// Ring builds.
constexpr float kFrame = 1.f / 60.f;

std::vector<Vec3> Ring(int nodes) {
  std::vector<Vec3> points;
  // Runs to nodes inclusive, and i % nodes brings the last point back to angle 0, so the ring
  // closes on exactly its first point: Ring(40) returns 41 points.
  for (int i = 0; i <= nodes; ++i) {
    const float a = 6.2831853f * static_cast<float>(i % nodes) / nodes;
    points.push_back({4.6f * std::cos(a), 7.2f * std::sin(a), 0});
  }
  return points;
}

// Runs the timed loop and reports heap allocations per iteration.
template <typename Body>
void Measure(benchmark::State& state, Body&& body) {
  body();  // warm pools
  test::AllocationCounter::Start();
  for (auto _ : state) body();
  const long allocations = test::AllocationCounter::Stop();
  // An average, so rare growth shows as a fraction: 5 allocations in 1000 iterations print as
  // 0.005.
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_TweenFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  TweenService tweens(static_cast<size_t>(count) * 2);
  const ConstantSpeedSpline spline(Ring(40));
  Vec3 sink;
  float value = 0;
  // Half spline loops, half value tweens; each restarts itself on completion, like the play field.
  std::vector<std::function<void()>> restart(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // The index is copied because the callback runs long after the loop has moved on. The rest is
    // held by reference, and restart has its full size from the start, so its entries do not move
    // while a callback runs.
    restart[i] = [&, i] {
      if (i % 2 == 0) {
        // Durations differ by index, which spreads the restarts over many frames: with 64 tweens
        // the spline loops last from 0.5 s to 1.12 s.
        tweens.MoveAlongSpline(spline, 0.5f + 0.01f * i, [&sink](Vec3 p) { sink = p; }).OnComplete([&, i] { restart[i](); });
      } else {
        tweens.Value(0.f, 1.f, 0.3f + 0.01f * i, [&value](float v) { value = v; })
            .SetEase(Ease::Type::OutBack)
            .OnComplete([&, i] { restart[i](); });
      }
    };
    restart[i]();
  }
  Measure(state, [&] { tweens.Advance(kFrame, kFrame); });
  benchmark::DoNotOptimize(sink);
  benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_TweenFrame)->Arg(64)->Arg(512);

void BM_SplinePoint(benchmark::State& state) {
  const ConstantSpeedSpline spline(Ring(40));
  float r = 0;
  Measure(state, [&] {
    // The reset comes on the call after r reaches 1, so one sample in a lap can lie up to 0.001
    // past the end.
    r = r >= 1 ? 0 : r + 0.001f;
    benchmark::DoNotOptimize(spline.point(r));
  });
}
BENCHMARK(BM_SplinePoint);

void BM_PathHeading(benchmark::State& state) {
  const auto c = PathControlPoints(Ring(40));
  float p = 0;
  Measure(state, [&] {
    p = p >= 1 ? 0 : p + 0.001f;
    benchmark::DoNotOptimize(EntityPlacerBelongPath::ToPathDeg2D(c, p, 1e-4f));
  });
}
BENCHMARK(BM_PathHeading);

void BM_InputFrame(benchmark::State& state) {
  Input input;
  input.SetScreenSize(1080, 1920);
  InputTouch reader(input);
  int frame = 0;
  Measure(state, [&] {
    input.BeginFrame();
    // A gesture of 120 frames: down at x = 300, moves of 5 pixels up to 795 at frame 99, up at 800
    // on frame 100, then 19 frames with no finger.
    const int f = frame++ % 120;
    if (f == 0) input.OnFingerDown(1, 300, 900);
    if (f > 0 && f < 100) input.OnFingerMove(1, 300.f + f * 5.f, 900);
    if (f == 100) input.OnFingerUp(1, 800, 900);
    input.EndFrame();
    reader.ManualUpdate(kFrame);
    benchmark::DoNotOptimize(reader.IsSwipe());
  });
}
BENCHMARK(BM_InputFrame);

void BM_ContactStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ContactWorld world;
  std::vector<ContactWorld::BodyId> movers;
  // A ring of wall boxes and a crowd of circles swimming through it.
  for (int i = 0; i < 60; ++i) {
    const float a = 6.2831853f * i / 60.f;
    const auto wall = world.CreateBody({4.6f * std::cos(a), 7.2f * std::sin(a)}, a * kRad2Deg);
    // Wall keys start at 1000 and mover keys run from 1 to count, so they stay distinct while
    // count is below 1000.
    world.AddBox(wall, static_cast<ContactWorld::Key>(1000 + i), 1, {0.3f, 0.2f});
  }
  for (int i = 0; i < count; ++i) {
    movers.push_back(world.CreateBody({}));
    world.AddCircle(movers.back(), static_cast<ContactWorld::Key>(i + 1), 2, 0.25f);
  }
  int frame = 0, begins = 0;
  Measure(state, [&] {
    const float t = static_cast<float>(frame++) * kFrame;
    for (int i = 0; i < count; ++i) {
      const float a = 6.2831853f * i / count + t * 0.3f;
      // The radius grows from 0.5 to 7.5 at 0.8 a second, then jumps back, a cycle of 8.75 s. The
      // walls lie at a radius of about 7.1 to 7.2 on this scale, so movers cross them near the end
      // of a cycle.
      const float r = 0.5f + std::fmod(t * 0.8f + 0.1f * i, 7.f);
      world.SetTransform(movers[i], {r * 0.65f * std::cos(a), r * std::sin(a)}, 0);
    }
    world.Step(kFrame);
    world.ForEachBegin([&](ContactWorld::Key, ContactWorld::Key) { ++begins; });
  });
  benchmark::DoNotOptimize(begins);
}
BENCHMARK(BM_ContactStep)->Arg(50)->Arg(300);

}  // namespace
}  // namespace rw

BENCHMARK_MAIN();
