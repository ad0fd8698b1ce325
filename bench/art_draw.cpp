// Drawing every sprite of the art catalog at 1x, as start-up does.
// `--sheet FILE.png [SCALE [PREFIX]]` writes the review sheet instead.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "game/art/ArtCatalog.h"

namespace {

void BM_DrawAllArt(benchmark::State& state) {
  const double scale = double(state.range(0)) / 100;
  long frames = 0, pixels = 0;
  for (auto _ : state) {
    rw::ArtCatalog::ForEachFrame([&](const std::string&, const rw::ArtSprite& sprite, int frame) {
      cairo_surface_t* surface = rw::ArtCatalog::RenderFrame(sprite, frame, scale);
      pixels += long(cairo_image_surface_get_width(surface)) * cairo_image_surface_get_height(surface);
      cairo_surface_destroy(surface);
      ++frames;
    });
  }
  state.counters["frames"] = benchmark::Counter(double(frames) / state.iterations());
  state.counters["Mpixels"] = benchmark::Counter(double(pixels) / state.iterations() / 1e6);
}
BENCHMARK(BM_DrawAllArt)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond);

// Every frame of one sprite at 1x: shows which drawings to simplify when the total grows.
void DrawOneSprite(benchmark::State& state, const rw::ArtSprite* sprite) {
  for (auto _ : state) {
    for (int frame = 0; frame < sprite->frameCount; ++frame) {
      cairo_surface_destroy(rw::ArtCatalog::RenderFrame(*sprite, frame));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--sheet") == 0) {
    const double scale = argc >= 4 ? std::atof(argv[3]) : 1.0;
    return rw::ArtCatalog::WriteContactSheet(argv[2], scale > 0 ? scale : 1.0, argc >= 5 ? argv[4] : "") ? 0 : 1;
  }
  for (const rw::ArtSprite& sprite : rw::ArtCatalog::Sprites()) {
    benchmark::RegisterBenchmark(("BM_DrawSprite/" + sprite.name).c_str(), DrawOneSprite, &sprite)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
