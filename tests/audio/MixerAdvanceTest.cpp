// A mixer nobody listens to (no device) only moves its voices on: they must end, give way and
// fade at exactly the blocks they would when mixed, since play logic reads cue statuses.
#include <gtest/gtest.h>

#include <vector>

#include "AudioTestSheet.h"
#include "audio/AudioMixer.h"
#include "audio/Mixer.h"

namespace rw {
namespace {

struct Step {
  enum class Action { Start, Loop, Stop, Pause, Resume, Run } action;
  int value;  // cue number to start, owner to stop/pause, or frames to run
};

// Voice states after every step, for a mixer that mixes or one that only advances.
std::vector<std::vector<Mixer::VoiceState>> Trace(const std::vector<Step>& steps, bool mix) {
  const CueSheet& sheet = test::GameSheet();
  AudioMixer engine;
  Mixer mixer(sheet, engine);
  std::vector<float> out;
  std::vector<Mixer::Handle> handles;
  std::vector<std::vector<Mixer::VoiceState>> trace;
  uint32_t owner = 0;
  for (const Step& s : steps) {
    switch (s.action) {
      case Step::Action::Start: handles.push_back(mixer.Start(*sheet.FindByNumber(s.value), ++owner, false)); break;
      case Step::Action::Loop: handles.push_back(mixer.StartOnGroup(*sheet.FindByNumber(s.value), ++owner, 0, true)); break;
      case Step::Action::Stop: mixer.StopOwner(static_cast<uint32_t>(s.value)); break;
      case Step::Action::Pause: mixer.PauseOwner(static_cast<uint32_t>(s.value), true); break;
      case Step::Action::Resume: mixer.PauseOwner(static_cast<uint32_t>(s.value), false); break;
      case Step::Action::Run:
        if (mix) {
          out.resize(2 * static_cast<size_t>(s.value));
          mixer.Mix(out.data(), s.value);
        } else {
          mixer.Advance(s.value);
        }
        break;
    }
    std::vector<Mixer::VoiceState> states;
    for (const Mixer::Handle& h : handles) states.push_back(mixer.State(h));
    states.push_back(static_cast<Mixer::VoiceState>(mixer.ActiveVoiceCount()));
    trace.push_back(states);
  }
  return trace;
}

TEST(MixerAdvanceTest, VoicesEndAtTheSameBlocksMixedOrNot) {
  using A = Step::Action;
  const CueSheet& sheet = test::GameSheet();
  const int clean = static_cast<int>(sheet.FindByNumber(test::ShippedCue::kClean)->LengthFrames());
  const std::vector<std::vector<Step>> cases = {
      // one-shots running out, at odd chunk sizes around their length
      {{A::Start, test::ShippedCue::kClean}, {A::Run, 735}, {A::Run, clean - 800}, {A::Run, 64}, {A::Run, 1}, {A::Run, 1024}},
      // copies beyond a cue's voice limit give way, a stop fades out, a paused voice holds
      {{A::Start, test::ShippedCue::kExplosion}, {A::Start, test::ShippedCue::kExplosion}, {A::Start, test::ShippedCue::kExplosion},
       {A::Start, test::ShippedCue::kExplosion}, {A::Run, 300}, {A::Stop, 2}, {A::Run, 100}, {A::Run, 200}, {A::Pause, 3},
       {A::Run, 50000}, {A::Resume, 3}, {A::Run, 50000}},
      // music never ends by itself; a looping engine source wraps
      {{A::Start, test::ShippedCue::kStageClearAll}, {A::Loop, test::ShippedCue::kUiPush}, {A::Run, 200000}, {A::Stop, 1},
       {A::Run, 300}, {A::Stop, 2}, {A::Run, 1024}},
  };
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(Trace(cases[i], true), Trace(cases[i], false)) << "case " << i;
}

}  // namespace
}  // namespace rw
