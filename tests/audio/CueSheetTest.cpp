// Cue sheet loading: the shipped sheet is complete and sounds right; broken files name file, line, reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>


#include "AudioTestSheet.h"
#include "audio/AudioMixer.h"
#include "audio/CueExport.h"
#include "audio/Mixer.h"
#include "support/TempFolder.h"

namespace rw {
namespace {

// Every cue, rendered alone: audible, below full scale, of a sensible length; music loops, jingles end.
TEST(CueSheet, EveryCueRendersAudibleWithoutClipping) {
  const CueSheet& sheet = test::GameSheet();
  // Sheet-wide checks run cue by cue, so each message carries the cue's name; only an empty render
  // stops the test early.
  for (const Cue& cue : sheet.Cues()) {
    const auto samples = CueExport::Render(sheet, cue, 1);
    ASSERT_FALSE(samples.empty()) << cue.name;
    float peak = 0.0f;
    // Energy is summed in double because a long music cue adds up hundreds of thousands of tiny
    // squares, which a float sum would round away.
    double energy = 0.0;
    for (float s : samples) {
      peak = std::max(peak, std::fabs(s));
      energy += static_cast<double>(s) * s;
    }
    // The mean runs over the samples of both channels together. The division is sound only because
    // the assertion above has ruled out an empty render.
    const double rms = std::sqrt(energy / static_cast<double>(samples.size()));
    // Samples are interleaved stereo at 48000 frames a second, so 96000 samples make 48000 frames,
    // or 1.0 second.
    const double seconds = static_cast<double>(samples.size() / 2) / 48000.0;
    EXPECT_LT(peak, 0.99f) << cue.name;
    EXPECT_GT(peak, 0.05f) << cue.name;
    EXPECT_GT(rms, 0.003) << cue.name;
    // The name's prefix picks the rules: music must loop and last at least 3 s, jingles must end
    // within 0.8 to 3.5 s, and any other cue is a one-shot of at most 2.5 s. A cue with a new
    // prefix falls under the one-shot rules.
    if (cue.name.starts_with("msc_")) {
      EXPECT_TRUE(cue.loop) << cue.name;
      EXPECT_GE(seconds, 3.0) << cue.name;
    } else if (cue.name.starts_with("jgl_")) {
      EXPECT_FALSE(cue.loop) << cue.name;
      EXPECT_GE(seconds, 0.8) << cue.name;
      EXPECT_LE(seconds, 3.5) << cue.name;
    } else {
      EXPECT_FALSE(cue.loop) << cue.name;
      EXPECT_LE(seconds, 2.5) << cue.name;
    }
  }
}

// A DC offset wastes headroom and thumps at a cue's start and end: every cue is centred on zero.
TEST(CueSheet, EveryCueIsCentredOnZero) {
  const CueSheet& sheet = test::GameSheet();
  for (const Cue& cue : sheet.Cues()) {
    const auto samples = CueExport::Render(sheet, cue, 1);
    ASSERT_FALSE(samples.empty()) << cue.name;
    std::array<double, 2> sum{};
    // Even indexes are one channel and odd ones the other. They are summed apart because opposite
    // offsets, say +0.01 and -0.01, would cancel in a joint mean.
    for (std::size_t i = 0; i < samples.size(); ++i) sum[i % 2] += samples[i];
    for (const double channel : sum) {
      EXPECT_LE(std::fabs(channel / static_cast<double>(samples.size() / 2)), 0.002) << cue.name;
    }
  }
}

// A sheet nobody hears renders a cue only when it first plays, to the same PCM as at load.
TEST(CueSheet, CuesLeftForTheirFirstPlayRenderAsAtLoad) {
  const CueSheet& eager = test::GameSheet();
  std::string error;
  // This is a second sheet, separate from the shared one, so rendering its cues here leaves other
  // tests' data alone.
  auto lazy = CueSheet::LoadDirectory(CueSheet::DefaultDirectory(), error, {}, CueSheet::Baking::OnFirstPlay);
  ASSERT_TRUE(lazy) << error;
  const Cue* played = lazy->FindByNumber(test::ShippedCue::kClean);
  const Cue* other = lazy->FindByNumber(test::ShippedCue::kExplosion);
  ASSERT_TRUE(played && other);
  // Nothing is rendered yet. The same pointer is read again after the start, so the PCM has to
  // appear inside this very cue object.
  EXPECT_TRUE(played->pcm.empty());
  AudioMixer engine;
  Mixer mixer(*lazy, engine);
  // Starting alone must trigger the render: neither Mix nor Advance is called before the PCM is
  // compared.
  mixer.Start(*played, 1, false);
  EXPECT_EQ(played->pcm, eager.FindByNumber(test::ShippedCue::kClean)->pcm);
  EXPECT_GT(played->LengthFrames(), 0);
  EXPECT_TRUE(other->pcm.empty());
  lazy->BakeIfPending(*played);  // once only
  EXPECT_EQ(played->pcm, eager.FindByNumber(test::ShippedCue::kClean)->pcm);
  // a cue of another sheet is left alone
  lazy->BakeIfPending(*eager.FindByNumber(test::ShippedCue::kExplosion));
  // The explosion passed in belongs to the other sheet but has the same number as this one. It
  // must be told apart by identity, since matching by number would have filled this PCM.
  EXPECT_TRUE(other->pcm.empty());
}

TEST(CueSheet, RenderCueToWavWritesEveryCue) {
  const CueSheet& sheet = test::GameSheet();
  const test::TempFolder folder("cues");
  const auto& dir = folder.Path();
  for (const Cue& cue : sheet.Cues()) {
    const auto path = (dir / (cue.name + ".wav")).string();
    std::string error;
    ASSERT_TRUE(CueExport::RenderCueToWav(sheet, cue.name, path, error)) << error;
    const auto frames = CueExport::Render(sheet, cue).size() / 2;
    // A 44-byte WAV header is followed by 4 bytes a frame, two channels of 16 bits each: 48000
    // frames give 192044 bytes.
    EXPECT_EQ(std::filesystem::file_size(path), 44 + frames * 4) << cue.name;
  }
  std::string error;
  // An unknown name must fail with a reason that repeats the name asked for.
  EXPECT_FALSE(CueExport::RenderCueToWav(sheet, "msc_Nothing", (dir / "x.wav").string(), error));
  EXPECT_NE(error.find("msc_Nothing"), std::string::npos);
}

constexpr const char* kPatch = R"(
[patch.blip]
wave = "square"
decay = 0.05
sustain = 0
)";

// The label serves as file name and as test name, so it must be unique and made of letters, digits
// and underscores. The line counts from the top of the written file, patch included.
struct BrokenCase {
  const char* label;
  const char* text;
  int line;
  const char* reason;
};

// GoogleTest finds this by argument lookup and prints the label; without it a failing case would
// be shown as the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.label; }

class BrokenSheet : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSheet, NamesFileLineAndReason) {
  const BrokenCase& c = GetParam();
  const test::TempFolder folder("cue-sheet");
  const std::string path = folder.Write(std::string(c.label) + ".toml", std::string(kPatch) + c.text).string();
  std::string error;
  EXPECT_FALSE(CueSheet::LoadFiles({path}, error).has_value());
  // The closing colon makes the number exact: ":1:" cannot match the start of ":12:".
  const std::string where = path + ":" + std::to_string(c.line) + ":";
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(error.rfind(where, 0), 0u) << error;
  EXPECT_NE(error.find(c.reason), std::string::npos) << error;
}

// kPatch takes lines 1-5; the case text starts on line 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSheet,
    testing::Values(
        BrokenCase{"syntax", "[[cue]]\nname = \"a\nnumber = 1\n", 7, "string"},
        BrokenCase{"unknown_wave", "[patch.bad]\nwave = \"sqare\"\n", 7, "unknown wave"},
        BrokenCase{"misspelt_key", "[patch.bad]\natack = 0.1\n", 7, "unknown key 'atack'"},
        BrokenCase{"out_of_range", "[patch.bad]\nsustain = 2\n", 7, "'sustain' is 2"},
        BrokenCase{"unknown_patch", "[[cue]]\nname = \"a\"\nnumber = 1\ncategory = \"SE\"\n[[cue.layer]]\npatch = \"bloop\"\n",
                   11, "unknown patch 'bloop'"},
        BrokenCase{"no_category", "[[cue]]\nname = \"a\"\nnumber = 1\ncategory = \"FX\"\n", 6, "category"},
        BrokenCase{"duplicate_number",
                   "[[cue]]\nname = \"a\"\nnumber = 1\ncategory = \"SE\"\n[[cue.layer]]\npatch = \"blip\"\n"
                   "[[cue]]\nname = \"b\"\nnumber = 1\ncategory = \"SE\"\n",
                   12, "number 1 is used twice"},
        BrokenCase{"bad_note",
                   "[[cue]]\nname = \"m\"\nnumber = 2\ncategory = \"BGM\"\nloop = true\ntempo = 120\norder = [\"A\"]\n"
                   "[[cue.track]]\nname = \"lead\"\npatch = \"blip\"\n[cue.section.A]\nlead = \"C5 H5 . .\"\n",
                   17, "step 2: 'H5' is neither a note nor a drum"},
        BrokenCase{"uneven_section",
                   "[[cue]]\nname = \"m\"\nnumber = 2\ncategory = \"BGM\"\nloop = true\ntempo = 120\norder = [\"A\"]\n"
                   "[[cue.track]]\nname = \"lead\"\npatch = \"blip\"\n[[cue.track]]\nname = \"bass\"\npatch = \"blip\"\n"
                   "[cue.section.A]\nlead = \"C5 - . .\"\nbass = \"C3 - .\"\n",
                   21, "has 3 steps, the other tracks 4"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.label); });

// A cue the sheet's user requires is named when missing: by number and name, or by name alone.
TEST(CueSheet, MissingRequiredCueIsReported) {
  const test::TempFolder folder("cue-sheet");
  // The sheet is valid by itself and holds the single cue 7, so a failed load below can only come
  // from the required list.
  const std::string path =
      folder.Write("partial.toml", std::string(kPatch) + "[[cue]]\nname = \"se_UI_Push\"\nnumber = 7\ncategory = \"SE\"\n"
                                                        "[[cue.layer]]\npatch = \"blip\"\n").string();
  struct Case {
    RequiredCue required;
    const char* error;
  };
  // The three cases are a number that is absent, a number present under another name, and number
  // -1, which asks for the name alone.
  for (const Case& c : {Case{{"SE_WALL", 1, "se_Wall"}, "missing cue 1 \"se_Wall\" (SE_WALL)"},
                        Case{{"SE_PUSH", 7, "se_Push"}, "cue 7 must be named \"se_Push\", not \"se_UI_Push\""},
                        Case{{"", -1, "se_bell"}, "missing cue \"se_bell\""}}) {
    std::string error;
    // A requirement that is met comes first, so the error has to name the second entry and not
    // just the first one looked at.
    const RequiredCue required[] = {{"SE_UI_PUSH", 7, "se_UI_Push"}, c.required};
    EXPECT_FALSE(CueSheet::LoadFiles({path}, error, required).has_value()) << c.error;
    // The whole text is compared: a missing cue has no line to point to, so only the path precedes
    // the reason.
    EXPECT_EQ(error, path + ": " + c.error);
  }
  std::string error;
  // One cue may meet two requirements, here once by number and name and once by name alone.
  const RequiredCue present[] = {{"SE_UI_PUSH", 7, "se_UI_Push"}, {"", -1, "se_UI_Push"}};
  EXPECT_TRUE(CueSheet::LoadFiles({path}, error, present).has_value()) << error;
}

TEST(CueSheet, MissingFolderIsReported) {
  std::string error;
  EXPECT_FALSE(CueSheet::LoadDirectory("/nonexistent/audio", error).has_value());
  EXPECT_NE(error.find("/nonexistent/audio"), std::string::npos) << error;
}

}  // namespace
}  // namespace rw
