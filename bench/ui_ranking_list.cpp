// A ranking board of 100 rows (rank, name, score, date on rounded rows) scrolling up and down, update and render included, offscreen at 1080x1920: median and p99 frame time.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/Time.h"
#include "engine/World.h"
#include "game/art/GameAssets.h"
#include "platform/Window.h"
#include "render/RenderScene.h"
#include "render/Renderer.h"
#include "ui/UiCanvas.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiScrollList.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"

namespace {

// Builds the board once, then times whole frames: set the scroll position, step the world, draw it
// and wait for the GPU. Each duration is also kept in a vector, because the benchmark library
// reports a mean while the counters need the sorted samples. The assets, theme and time are shared
// state that outlives a call, and the library may call this function several times.
void BM_RankingListFrame(benchmark::State& state) {
  rw::Window window;
  rw::Window::Config config;
  config.headless = true;
  config.width = 1080;
  config.height = 1920;
  if (!window.Open(config) || !rw::GameAssets::Load(1)) {
    state.SkipWithError("no GL context");
    return;
  }
  rw::Renderer renderer;
  renderer.Init();
  rw::UiTheme& theme = rw::UiTheme::Default();
  theme.font = &rw::GameAssets::MainFont();
  theme.roundRect = rw::GameAssets::Region("UI_RoundRect");
  // Each call starts from fresh time, whatever an earlier call left behind.
  rw::Time::Reset();
  rw::World world;
  world.GetInput().SetScreenSize(1080, 1920);
  using A = rw::UiRect::Anchor;
  rw::SceneObject& root = rw::UiFactory::Canvas(world, "Canvas").Object();
  rw::UiScrollList& list = rw::UiFactory::ScrollList(root, "Ranking", A::Center, {0, 0}, {960, 1300});
  char text[32];
  for (int i = 0; i < 100; ++i) {
    // Rows are 140 high at steps of 150, leaving gaps of 10: row 2 sits at -310.
    rw::UiImage& row = rw::UiFactory::Panel(list.content->Object(), "Row", rw::Color::Hex(i % 2 ? 0xffffff : 0xfff0f6),
                                            A::Top, {0, -10.f - float(i) * 150}, {920, 140});
    std::snprintf(text, sizeof text, "%d", i + 1);
    rw::UiFactory::Text(row.Object(), "Rank", text, 56, theme.ink, A::Left, {80, 0}, {120, 120});
    rw::UiFactory::Text(row.Object(), "Name", i % 2 ? "みずあらい" : "Bubbles", 46, theme.ink, A::Left, {340, 0}, {300, 120});
    std::snprintf(text, sizeof text, "%d", 98000 - i * 731);
    rw::UiFactory::Text(row.Object(), "Score", text, 50, theme.ink, A::Right, {-200, 20}, {260, 60});
    rw::UiFactory::Text(row.Object(), "Date", "DATE\n12/23", 26, theme.inkSoft, A::Right, {-40, 0}, {140, 100});
  }
  // 100 steps of 150 plus 20 spare make 15020, so a change to the row count or spacing must be
  // repeated here.
  list.contentHeight = 100 * 150 + 20;
  // Arg 0: the same frame with the board hidden, the cost of clearing and presenting alone.
  root.SetActive(state.range(0) != 0);

  std::vector<double> frames;
  // Room set aside in advance keeps reallocation out of the timed loop for the first 100000
  // frames.
  frames.reserve(100000);
  long frame = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    // Scrolling all the way down and back every four seconds.
    list.SetScrollPosition(list.MaxScroll() * 0.5f * (1 - std::cos(float(frame) * 0.026f)));
    world.Step();
    renderer.BeginFrame(1080, 1920, rw::Color::Hex(0xbfe9fb));
    rw::RenderScene::Submit(renderer);
    renderer.EndFrame();
    glFinish();
    frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ++frame;
  }
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["median_ms"] = frames[frames.size() / 2];
    // With 200 frames this picks index 198 of the sorted times.
    state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters["draw_calls"] = renderer.DrawCalls();
  }
  root.Destroy();
  world.Step();
  // Puts the shared theme back to its defaults, dropping the font and region set above.
  theme = rw::UiTheme{};
}
// 0 hides the board to give the baseline, 1 shows it.
BENCHMARK(BM_RankingListFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
