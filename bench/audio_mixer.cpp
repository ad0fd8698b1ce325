// Audio figures: loading and synthesizing the whole cue sheet, and mixer cost per second of audio
// with 16 voices (one streamed tune and fifteen rendered effects).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/AudioSystem.h"
#include "audio/CuePlayer.h"
#include "audio/CueSheet.h"
#include "audio/CueSheet_0.h"

namespace {

rw::CueSheet LoadSheet() {
  std::string error;
  auto sheet = rw::CueSheet::LoadDirectory(rw::CueSheet::DefaultDirectory(), error);
  if (!sheet) {
    std::fprintf(stderr, "cue sheet: %s\n", error.c_str());
    std::exit(1);
  }
  return std::move(*sheet);
}

void BM_LoadAndSynthesizeCueSheet(benchmark::State& state) {
  for (auto _ : state) {
    auto sheet = LoadSheet();
    benchmark::DoNotOptimize(sheet.Cues().data());
  }
  state.SetLabel("target: well under 100 ms");
}
BENCHMARK(BM_LoadAndSynthesizeCueSheet)->Unit(benchmark::kMillisecond)->Iterations(10);

// Keeps 16 voices sounding: the music player and fifteen effect players restarted as they end.
void BM_MixOneSecond16Voices(benchmark::State& state) {
  rw::AudioSystem audio;
  audio.Init(LoadSheet(), false);
  rw::CuePlayer music(audio, rw::CuePlayer::Role::Music);
  music.Play(static_cast<int>(state.range(0)));
  std::vector<rw::CuePlayer> effects;
  for (int i = 0; i < 15; ++i) effects.emplace_back(audio);
  const int cues[] = {rw::CueSheet_0::SE_EXPLOSION, rw::CueSheet_0::SE_ALARTFINISH, rw::CueSheet_0::SE_WATERCLEANING,
                      rw::CueSheet_0::SE_PLAYERDESTROYED, rw::CueSheet_0::SE_LIFEUPMAX};
  constexpr int kFrames = 800;  // one game frame at 60 Hz
  std::vector<float> out(2 * kFrames);
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) {
      for (size_t i = 0; i < effects.size(); ++i) {
        if (effects[i].GetStatus() != rw::CuePlayer::Status::Playing &&
            effects[i].GetStatus() != rw::CuePlayer::Status::Prep) {
          effects[i].Play(cues[i % 5]);
        }
      }
      audio.GetMixer().Mix(out.data(), kFrames);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = audio.GetMixer().ActiveVoiceCount();
  state.SetLabel("per second of audio, " + audio.Sheet().FindByNumber(static_cast<int>(state.range(0)))->name);
}
BENCHMARK(BM_MixOneSecond16Voices)
    ->Arg(rw::CueSheet_0::MSC_LEVEL3)
    ->Arg(rw::CueSheet_0::MSC_MAIN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
