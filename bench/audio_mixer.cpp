// Audio figures: loading and synthesizing the whole cue sheet, and mixer cost per second of audio
// with 16 voices (one streamed tune and fifteen rendered effects).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/AudioSystem.h"
#include "audio/CuePlayer.h"
#include "audio/CueSheet.h"
#include "game/controller/CueSheet_0.h"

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
  // Fifteen different effects, so no cue's own voice limit thins the count.
  using C = rw::CueSheet_0;
  const int cues[] = {C::SE_EXPLOSION, C::SE_ALARTFINISH, C::SE_WATERCLEANING, C::SE_PLAYERDESTROYED, C::SE_LIFEUPMAX,
                      C::SE_ALART, C::SE_CLEAN, C::SE_START, C::SE_READY, C::SE_LIFEUP, C::SE_LIFEDOWN, C::SE_ENEMYVOICE04,
                      C::SE_PLAYERDASH, C::SE_ENEMYVOICE01, C::SE_ENEMYVOICE03};
  constexpr int kFrames = 800;  // one game frame at 60 Hz
  std::vector<float> out(2 * kFrames);
  double voiceSum = 0.0;
  int64_t mixes = 0;
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) {
      for (size_t i = 0; i < effects.size(); ++i) {
        if (effects[i].GetStatus() != rw::CuePlayer::Status::Playing &&
            effects[i].GetStatus() != rw::CuePlayer::Status::Prep) {
          effects[i].Play(cues[i]);
        }
      }
      voiceSum += audio.GetMixer().ActiveVoiceCount();
      ++mixes;
      audio.GetMixer().Mix(out.data(), kFrames);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = voiceSum / static_cast<double>(std::max<int64_t>(mixes, 1));
  state.SetLabel("per second of audio, " + audio.Sheet().FindByNumber(static_cast<int>(state.range(0)))->name);
}
BENCHMARK(BM_MixOneSecond16Voices)
    ->Arg(rw::CueSheet_0::MSC_LEVEL3)
    ->Arg(rw::CueSheet_0::MSC_MAIN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
