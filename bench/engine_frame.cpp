// The engine loop's own cost: an empty frame (no objects), a frame with 500 updating components
// running sequences, and the same with 2000 idle (inactive) pool members beside them, headless and
// without rendering. Google Benchmark prints the medians.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Time.h"
#include "engine/World.h"

namespace {

class Spinner : public rw::Component {
 protected:
  void OnStart() override { StartSequence(Wait()); }
  void OnUpdate() override { GetTransform().SetRotationZ(GetTransform().RotationZ() + 1); }

 private:
  static rw::Sequence Wait() {
    for (;;) co_await rw::WaitSeconds{0.1f};
  }
};

void Frame(rw::World& world) {
  rw::Input& input = world.GetInput();
  input.BeginFrame();
  input.EndFrame();
  world.Step();
}

void EmptyFrame(benchmark::State& state) {
  rw::Time::Reset();
  rw::World world;
  for (auto _ : state) Frame(world);
}
BENCHMARK(EmptyFrame)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void FrameWith500Components(benchmark::State& state) {
  rw::Time::Reset();
  rw::World world;
  for (int i = 0; i < 500; ++i) world.CreateObject("spinner").AddComponent<Spinner>();
  for (auto _ : state) Frame(world);
}
BENCHMARK(FrameWith500Components)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Pool members that ran once and went back to their pool, as a field's idle viruses do.
void FrameWith500ComponentsAnd2000Idle(benchmark::State& state) {
  rw::Time::Reset();
  rw::World world;
  for (int i = 0; i < 500; ++i) world.CreateObject("spinner").AddComponent<Spinner>();
  std::vector<rw::SceneObject*> pool;
  for (int i = 0; i < 2000; ++i) pool.push_back(&world.CreateObject("pooled"));
  for (rw::SceneObject* o : pool) o->AddComponent<Spinner>();
  Frame(world);
  for (rw::SceneObject* o : pool) o->SetActive(false);
  for (auto _ : state) Frame(world);
}
BENCHMARK(FrameWith500ComponentsAnd2000Idle)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
