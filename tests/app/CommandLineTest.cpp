// The command line and the headless script: accepted forms and the errors that name what is wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessScript.h"

namespace rw {
namespace {

// Takes the arguments by value so the program name can go in front of the caller's list:
// `CommandLine::Parse` gets the usual argc/argv shape, with the options starting at index 1. The
// tests below therefore list only options. `error` is handed straight through, so a test can print
// it or check that a refusal filled it.
bool Parse(std::vector<const char*> args, CommandLine& out, std::string& error) {
  args.insert(args.begin(), "ringwash");
  return CommandLine::Parse(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(CommandLineTest, HeadlessOptions) {
  CommandLine c;
  std::string error;
  ASSERT_TRUE(Parse({"--headless", "--scene", "TopMenu", "--seed", "7", "--frames", "90", "--events",
                     "--screenshot", "60=/tmp/a.png", "--screenshot", "0=b.png", "--save-dir", "/tmp/s",
                     "--data-dir", "/opt/ringwash/share/ringwash"},
                    c, error))
      << error;
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.scene, "TopMenu");
  EXPECT_EQ(c.seed, 7u);
  EXPECT_EQ(c.frames, 90);
  ASSERT_EQ(c.screenshots.size(), 2u);
  // Each `--screenshot` splits at the equals sign into a frame and a path, and repeated options
  // add up. They keep command-line order: 60 stays first although the second one names frame 0,
  // which is itself a valid frame.
  EXPECT_EQ(c.screenshots[0], (std::pair<long, std::string>{60, "/tmp/a.png"}));
  EXPECT_EQ(c.saveDir, "/tmp/s");
  EXPECT_EQ(c.dataDir, "/opt/ringwash/share/ringwash");
  CommandLine d;
  ASSERT_TRUE(Parse({"--headless"}, d, error));
  EXPECT_EQ(d.frames, 600);  // headless runs always end
  EXPECT_EQ(d.speed, 1);
  EXPECT_FALSE(d.simulationOnly);
  CommandLine e;
  ASSERT_TRUE(Parse({"--headless", "--simulation-only", "--events"}, e, error)) << error;
  EXPECT_TRUE(e.simulationOnly);
  // 4294967295 is the largest 32-bit unsigned value, so the seed must not pass through a signed
  // 32-bit integer on its way in.
  ASSERT_TRUE(Parse({"--speed", "4", "--seed", "4294967295"}, d, error)) << error;
  EXPECT_EQ(d.speed, 4);
  EXPECT_EQ(d.seed, 4294967295u);
}

TEST(CommandLineTest, RecordAndReplay) {
  CommandLine c;
  std::string error;
  ASSERT_TRUE(Parse({"--headless", "--mode", "challenge", "--record", "run.rwr"}, c, error)) << error;
  EXPECT_EQ(c.record, "run.rwr");
  // Recording leaves the headless default of 600 frames alone; only the replay below changes it.
  EXPECT_EQ(c.frames, 600);
  CommandLine d;
  ASSERT_TRUE(Parse({"--headless", "--events", "--replay", "run.rwr"}, d, error)) << error;
  EXPECT_EQ(d.replay, "run.rwr");
  EXPECT_EQ(d.frames, -1);  // to the record's end
}

TEST(CommandLineTest, IconRendering) {
  CommandLine c;
  std::string error;
  ASSERT_TRUE(Parse({"--render-icon", "192", "--out", "icon.png", "--maskable"}, c, error)) << error;
  EXPECT_EQ(c.renderIcon, 192);
  EXPECT_TRUE(c.maskable);
  EXPECT_EQ(c.out, "icon.png");
  CommandLine d;
  ASSERT_TRUE(Parse({"--headless"}, d, error));
  EXPECT_EQ(d.renderIcon, 0);  // no icon unless asked
}

TEST(CommandLineTest, BadValuesAreRefusedWithTheReason) {
  // Each entry is one whole command line. Some fail on a single value: missing, not a number, or
  // out of range, as with speeds 0 and 17 on either side of the accepted ones. Others fail only as
  // a combination: `--simulation-only` without `--headless` or with a screenshot, `--render-icon`
  // without `--out`, `--maskable` without `--render-icon`, and `--replay` beside a seed, scene,
  // mode, script or recording.
  const std::vector<std::vector<const char*>> cases = {
      {"--frames", "-3"}, {"--frames", "ten"}, {"--seed", "x"}, {"--screenshot", "60"},
      {"--screenshot", "a=b.png"}, {"--screenshot", "5="}, {"--bogus"}, {"--scene"},
      {"--render-cue", "SE_CLEAN"}, {"--mode", "endless"}, {"--stage", "27"}, {"--stage", "-1"}, {"--server", "ftp://x"},
      {"--data-dir"}, {"--speed", "0"}, {"--speed", "17"},
      {"--simulation-only"}, {"--headless", "--simulation-only", "--screenshot", "5=a.png"},
      {"--render-icon", "512"}, {"--render-icon", "8", "--out", "a.png"}, {"--render-icon", "4096", "--out", "a.png"},
      {"--render-icon", "big", "--out", "a.png"}, {"--maskable", "--out", "a.png"},
      {"--record"}, {"--replay"}, {"--replay", "a.rwr", "--seed", "3"}, {"--replay", "a.rwr", "--scene", "TopMenu"},
      {"--replay", "a.rwr", "--mode", "challenge"}, {"--replay", "a.rwr", "--script", "s.toml"},
      {"--replay", "a.rwr", "--record", "b.rwr"},
  };
  for (const auto& args : cases) {
    // Fresh for every case, so a message left by an earlier refusal cannot satisfy the non-empty
    // check.
    CommandLine c;
    std::string error;
    EXPECT_FALSE(Parse(args, c, error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(HeadlessScriptTest, TouchesAndProbesInFrameOrder) {
  HeadlessScript s;
  std::string error;
  // The touches, probes, texts and keys are written out of frame order on purpose. Each kind is
  // sorted by itself into its own list, so the touch at frame 10 comes first although it is
  // written second.
  ASSERT_TRUE(HeadlessScript::Parse(R"(
[[touch]]
frame = 20
phase = "ended"
x = 0.75
y = 0.5
[[touch]]
frame = 10
phase = "began"
x = 0.75
y = 0.5
[[probe]]
frame = 30
[[probe]]
frame = 5
[[tap]]
frame = 40
target = "PlayNormal"
[[text]]
frame = 50
text = "みか"
[[text]]
frame = 45
text = "Mika"
[[key]]
frame = 60
key = "Escape"
[[key]]
frame = 12
key = "F1"
)",
                                    "s.toml", s, error))
      << error;
  ASSERT_EQ(s.touches.size(), 2u);
  EXPECT_EQ(s.touches[0].frame, 10);
  EXPECT_EQ(s.touches[0].phase, HeadlessScript::Touch::Phase::Began);
  EXPECT_FLOAT_EQ(s.touches[1].x, 0.75f);
  EXPECT_EQ(s.probes, (std::vector<long>{5, 30}));
  ASSERT_EQ(s.taps.size(), 1u);
  EXPECT_EQ(s.taps[0].frame, 40);
  EXPECT_EQ(s.taps[0].target, "PlayNormal");
  ASSERT_EQ(s.texts.size(), 2u);
  EXPECT_EQ(s.texts[0].frame, 45);
  EXPECT_EQ(s.texts[1].text, "みか");
  ASSERT_EQ(s.keys.size(), 2u);
  EXPECT_EQ(s.keys[0].frame, 12);
  EXPECT_EQ(s.keys[0].key, "F1");
  EXPECT_EQ(s.keys[1].key, "Escape");
}

TEST(HeadlessScriptTest, TransformDumpsRepeatThroughTheirLastFrame) {
  HeadlessScript s;
  std::string error;
  // The first table covers 800, 810, 820 and 830, its last frame included. The second gives
  // neither `until` nor `every` and covers frame 5 alone.
  ASSERT_TRUE(HeadlessScript::Parse("[[transforms]]\nframe = 800\nuntil = 830\nevery = 10\n[[transforms]]\nframe = 5\n",
                                    "s.toml", s, error))
      << error;
  ASSERT_EQ(s.transforms.size(), 2u);
  const auto covered = [&s](long frame) {
    return std::any_of(s.transforms.begin(), s.transforms.end(), [frame](const auto& t) { return t.Covers(frame); });
  };
  for (long frame : {5L, 800L, 810L, 830L}) EXPECT_TRUE(covered(frame)) << frame;
  // 805 lies inside the range but off the step of 10, while 840 is on the step but past `until`.
  for (long frame : {4L, 6L, 799L, 805L, 840L}) EXPECT_FALSE(covered(frame)) << frame;

  const struct {
    const char* script;
    const char* error;
  } bad[] = {
      {"[[transforms]]\nuntil = 9\n", "s.toml:1: transforms needs a frame of 0 or more"},
      {"[[transforms]]\nframe = 9\nuntil = 8\n", "s.toml:1: transforms until must be a frame no earlier than its frame"},
      {"[[transforms]]\nframe = 9\nuntil = \"end\"\n", "s.toml:1: transforms until must be a frame no earlier than its frame"},
      {"[[transforms]]\nframe = 9\nevery = 0\n", "s.toml:1: transforms every must be 1 or more"},
      {"transforms = 9\n", "s.toml:1: transforms must be an array of tables ([[transforms]])"},
  };
  for (const auto& c : bad) {
    HeadlessScript out;
    EXPECT_FALSE(HeadlessScript::Parse(c.script, "s.toml", out, error)) << c.script;
    EXPECT_EQ(error, c.error);
  }
}

TEST(HeadlessScriptTest, TypedTextIsCutBetweenCharacters) {
  // 33 bytes in all. A cut at the limit of 31 would fall inside the last character, which fills
  // bytes 30 to 32, so the first piece stops at 30 and the second holds the remaining 3.
  const std::string name = "そうじ王のライバルです";  // 11 characters of 3 bytes
  const auto pieces = HeadlessScript::TextPieces(name, 31);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].size(), 30u);
  EXPECT_EQ(std::string(pieces[0]) + std::string(pieces[1]), name);
  EXPECT_EQ(HeadlessScript::TextPieces("Mika", 31), (std::vector<std::string_view>{"Mika"}));
  // These are all continuation bytes, so backing up to the start of a character finds none. Every
  // piece must still take at least one byte, or the loop would never finish.
  EXPECT_EQ(HeadlessScript::TextPieces("\x80\x80\x80", 2).size(), 2u);  // not UTF-8: still ends
}

TEST(HeadlessScriptTest, ErrorsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* where;
  };
  const Case cases[] = {
      {"[[touch]]\nframe = 1\nphase = \"tapped\"\nx = 0.1\ny = 0.1\n", "s.toml:1"},
      {"\n[[touch]]\nframe = 1\nphase = \"began\"\nx = 1.5\ny = 0.1\n", "s.toml:2"},
      {"[[probe]]\nframe = -1\n", "s.toml:1"},
      {"touch = 3\n", "s.toml:1"},
      {"[[touch]\n", "s.toml:1"},
      {"\n\n[[tap]]\nframe = 3\n", "s.toml:3"},
      {"\n[[text]]\nframe = 3\ntext = \"\"\n", "s.toml:2"},
      {"text = \"Mika\"\n", "s.toml:1"},
      {"\n\n[[key]]\nframe = 3\nkey = \"F2\"\n", "s.toml:3"},
      {"\n[[key]]\nframe = 3\n", "s.toml:2"},
  };
  for (const Case& c : cases) {
    HeadlessScript s;
    std::string error;
    EXPECT_FALSE(HeadlessScript::Parse(c.text, "s.toml", s, error)) << c.text;
    // `rfind` with position 0 can match only at the very start, so this checks the file and line
    // prefix and leaves the wording after it free.
    EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
  }
}

}  // namespace
}  // namespace rw
