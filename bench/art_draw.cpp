// Drawing every sprite of the art catalog at 1x, as start-up does.
// `--sheet FILE.png [SCALE [PREFIXES]]` writes the review sheet instead; `--list` prints the catalog as
// a Markdown table (docs/art.md carries it).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/art/ArtCatalog.h"

namespace {

// Start-up as an atlas does it: one big surface, every frame drawn into its own shelf-packed cell.
// The figure to watch is the 1x time: the budget for all the art is about 50 ms.
void BM_DrawAllArt(benchmark::State& state) {
  const double scale = double(state.range(0)) / 100;
  const int atlasSize = int(4096 * scale);
  // The atlas is made and cleared outside the timing: only the drawing is measured (first touches
  // of fresh memory cost a further ~10 ms on this machine, and belong to the atlas).
  cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, atlasSize, atlasSize);
  long frames = 0, pixels = 0;
  for (auto _ : state) {
    state.PauseTiming();
    cairo_t* cr = cairo_create(atlas);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    state.ResumeTiming();
    int x = 0, y = 0, shelf = 0;
    rw::ArtCatalog::ForEachFrame([&](const std::string&, const rw::ArtSprite& sprite, int frame) {
      const int w = int(sprite.width * scale + 0.5) + 2, h = int(sprite.height * scale + 0.5) + 2;
      if (x + w > atlasSize) {
        x = 0;
        y += shelf;
        shelf = 0;
      }
      cairo_save(cr);
      cairo_translate(cr, x + 1, y + 1);
      cairo_scale(cr, scale, scale);
      sprite.draw(cr, frame);
      cairo_restore(cr);
      x += w;
      shelf = std::max(shelf, h);
      pixels += long(w) * h;
      ++frames;
    });
    cairo_destroy(cr);
    cairo_surface_flush(atlas);
    state.counters["atlasRowsUsed"] = double(y + shelf);
  }
  cairo_surface_destroy(atlas);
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
  if (argc >= 2 && std::strcmp(argv[1], "--list") == 0) {
    std::printf("| name | size (px) | frames | s/frame | loops | pivot | tinted |\n|---|---|---|---|---|---|---|\n");
    for (const rw::ArtSprite& s : rw::ArtCatalog::Sprites()) {
      char pace[16] = "-";
      if (s.frameCount > 1) std::snprintf(pace, sizeof pace, "%.2f", s.frameSeconds);
      std::printf("| %s | %d x %d | %d | %s | %s | %.3g, %.3g | %s |\n", s.name.c_str(), s.width, s.height,
                  s.frameCount, pace, s.loops ? "yes" : "-", s.pivot.x, s.pivot.y, s.tinted ? "yes" : "-");
    }
    return 0;
  }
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
