// What the synthesizer and sequencer make of a description: pitches, step timing, holds, chords.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "AudioTestSheet.h"
#include "audio/CueExport.h"
#include "support/TempFolder.h"

namespace rw {
namespace {

CueSheet LoadText(const std::string& name, const std::string& text) {
  const test::TempFolder folder("synth");
  std::string error;
  auto sheet = CueSheet::LoadFiles({folder.Write(name, text).string()}, error);
  if (!sheet) throw std::runtime_error(error);
  return std::move(*sheet);
}

struct PitchCase {
  const char* note;
  double hertz;
};

void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.note; }

class NotePitch : public testing::TestWithParam<PitchCase> {};

// A held sine, counted by its rising zero crossings over half a second.
TEST_P(NotePitch, SoundsAtItsFrequency) {
  const PitchCase& c = GetParam();
  const CueSheet sheet = LoadText(std::string("pitch_") + c.note + ".toml",
                                  "[[cue]]\nname = \"tone\"\nnumber = 1\ncategory = \"SE\"\n[[cue.layer]]\nwave = \"sine\"\n"
                                  "sustain = 1\nattack = 0.001\nlength = 0.6\npitch = \"" + std::string(c.note) + "\"\n");
  const auto samples = CueExport::Render(sheet, sheet.Cues()[0]);
  int crossings = 0;
  const size_t begin = 4800, end = begin + 24000;  // 0.1 s .. 0.6 s
  for (size_t i = begin; i < end; ++i) {
    if (samples[2 * i] <= 0.0f && samples[2 * i + 2] > 0.0f) ++crossings;
  }
  EXPECT_NEAR(crossings * 2.0, c.hertz, 2.5) << c.note;
}

INSTANTIATE_TEST_SUITE_P(Notes, NotePitch,
                         testing::Values(PitchCase{"A4", 440.0}, PitchCase{"C4", 261.63}, PitchCase{"F#5", 739.99},
                                         PitchCase{"Bb3", 233.08}, PitchCase{"C7", 2093.0}),
                         [](const testing::TestParamInfo<PitchCase>& info) {
                           std::string name = info.param.note;
                           for (char& ch : name) ch = ch == '#' ? 's' : ch;
                           return name;
                         });

// Steps at 120 bpm are 0.125 s (6000 frames); a hold lengthens the note, the gate shortens it to 90 %,
// a chord starts notes together, a hold ties over into the next section, a drum letter takes its patch.
TEST(Sequencer, StepsHoldsChordsAndDrumsBecomeTimedNotes) {
  const CueSheet sheet = LoadText("sequence.toml", R"(
[patch.tone]
wave = "square"
[patch.kick]
wave = "sine"
pitch = "E3"
[[cue]]
name = "tune"
number = 1
category = "BGM"
loop = true
tempo = 120
order = ["A", "B"]
[[cue.track]]
name = "lead"
patch = "tone"
transpose = 12
[[cue.track]]
name = "drums"
drums = { k = "kick" }
[cue.section.A]
lead = "C4 - . C4+E4"
drums = "k . k ."
[cue.section.B]
lead = "- | A4 . ."
)");
  const Cue& cue = sheet.Cues()[0];
  EXPECT_EQ(cue.loopFrames, 8 * 6000);
  struct Expected {
    int64_t start, gate;
    double hertz;
  };
  const Expected expected[] = {
      {0, 10800, 523.25},      // C4 up an octave, held two steps
      {0, 5400, 164.81},       // kick
      {12000, 5400, 164.81},   // kick
      {18000, 10800, 523.25},  // chord, tied over into section B
      {18000, 10800, 659.26},
      {30000, 5400, 880.0},    // A4 up an octave
  };
  ASSERT_EQ(cue.events.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(cue.events[i].start, expected[i].start) << i;
    EXPECT_EQ(cue.events[i].gate, expected[i].gate) << i;
    EXPECT_NEAR(cue.events[i].frequency, expected[i].hertz, 0.05) << i;
  }
}

}  // namespace
}  // namespace rw
