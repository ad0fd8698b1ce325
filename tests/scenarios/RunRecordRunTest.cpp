// Recorded runs through the real binary: a scripted challenge with --record writes its record at game
// over, the record round-trips through the format, and --replay plays it headless with events equal
// to the recorded run's byte for byte; a record that lies about its result, a broken file and a run
// cut short are refused clearly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlayerBotRun.h"
#include "ScenarioRunner.h"
#include "replay/BuildId.h"
#include "replay/RunRecord.h"

namespace rw::test {
namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> RecordArgs(const std::string& dir, const std::string& script, const std::string& record,
                                    long frames) {
  return {"--headless", "--scene", "TestLevel", "--mode", "challenge", "--seed", "5", "--frames", std::to_string(frames),
          "--events", "--save-dir", dir + "/save", "--server", "http://127.0.0.1:9",
          "--script", WriteFile(dir, "run.toml", script), "--record", record};
}

RunResult Replay(const std::string& record) {
  return RunGame({"--headless", "--events", "--server", "http://127.0.0.1:9", "--replay", record});
}

// Left and right presses with a drag in each, and the Left and Right keys (which hold a touch on their
// half), until the runner loses; the taps after that pass the game over.
std::string DragsAndKeys() {
  std::string s;
  for (int i = 0; i < 40; ++i) {
    const int f = 120 + i * 50;
    const float x = i % 2 ? 0.3f : 0.7f;
    s += TouchAt(f, "began", x, 0.5f) + TouchAt(f + 4, "moved", x + 0.05f, 0.52f) +
         TouchAt(f + 9, "moved", x + 0.1f, 0.55f) + TouchAt(f + 20, "ended", x + 0.1f, 0.55f);
    if (i % 5 == 0) s += "[[key]]\nframe = " + std::to_string(f + 30) + "\nkey = \"" + (i % 2 ? "Left" : "Right") + "\"\n";
  }
  return s;
}

TEST(RunRecordRunTest, RecordedChallengeReplaysWithTheSameEvents) {
  struct Case {
    const char* name;
    std::string script;
    size_t touchEvents;  // what the script feeds the simulation
  };
  const Case cases[] = {
      {"player bot", PlayerBotScript(), 2 * std::size(kPlayerPresses)},
      {"drags and keys", DragsAndKeys(), 40 * 4 + 8 * 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = TempDir("run-record");
    const std::string path = dir + "/run.rwr";
    const RunResult recorded = RunGame(RecordArgs(dir, c.script, path, 20000));
    ASSERT_EQ(recorded.exitCode, 0) << recorded.stdoutText.substr(0, 2000);
    ASSERT_TRUE(std::filesystem::exists(path)) << "no record: the run did not reach game over";

    const std::vector<uint8_t> bytes = ReadBytes(path);
    RunRecord run;
    RecordProblem problem;
    ASSERT_TRUE(DecodeRunRecord(bytes, run, problem)) << problem.message;
    EXPECT_EQ(run.build, SimulationBuildId());
    EXPECT_EQ(run.seed, 5u);
    EXPECT_EQ(run.mode, RunRecord::Mode::Challenge);
    EXPECT_EQ(run.screenWidth, 1080u);  // the headless window
    EXPECT_EQ(run.screenHeight, 1920u);
    EXPECT_GT(run.frames, 600u);
    EXPECT_LE(run.inputs.size(), c.touchEvents);  // the script's events up to the game over, no more
    EXPECT_GT(run.inputs.size(), 10u);
    // A headless recording ends with its run.
    ASSERT_FALSE(recorded.events.empty());
    EXPECT_LE(recorded.events.back()["frame"].get<long>(), static_cast<long>(run.frames));
    // Through the format and back: the same bytes.
    EXPECT_EQ(EncodeRunRecord(run, problem), bytes);

    const RunResult replayed = Replay(path);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.stdoutText.substr(0, 2000);
    EXPECT_EQ(replayed.stdoutText, recorded.stdoutText);
  }
}

// A challenge reached the player's way, from the title (English chosen) and the top menu (a name
// registered, then start), replays from the play scene: the language, which times the start
// captions, is part of the record.
TEST(RunRecordRunTest, AChallengeStartedFromTheMenusReplays) {
  const std::string dir = TempDir("run-record-menus");
  std::string s = Touch(20, 0.5f, 0.5f, 3) + Touch(40, 0.5f, 0.588f, 3) + Touch(60, 0.5f, 0.729f, 3);
  s += Tap(200, "TopMenuButton1") + Tap(320, "OK") + Tap(340, "NameField") +
       "[[text]]\nframe = 345\ntext = \"Mika\"\n" + Tap(350, "RegisterButton") + Tap(380, "OK") +
       Tap(460, "TopMenuButton0");
  // A dash round the ring, then reversals while a far cell decays; the touches pass the game over.
  s += TouchAt(840, "began", 0.75f, 0.5f) + TouchAt(1560, "ended", 0.75f, 0.5f);
  for (int frame = 1650, side = 1; frame < 3900; frame += 90, side ^= 1) s += Touch(frame, side ? 0.75f : 0.25f, 0.5f, 3);
  const std::string path = dir + "/run.rwr";
  // The embedded ranking server registers the name.
  ASSERT_EQ(RunGame({"--headless", "--seed", "5", "--frames", "4000", "--save-dir", dir + "/save", "--script",
                     WriteFile(dir, "menus.toml", s), "--record", path})
                .exitCode,
            0);
  RunRecord run;
  RecordProblem problem;
  ASSERT_TRUE(ReadRunRecordFile(path, run, problem)) << problem.message;
  EXPECT_EQ(run.language, 1);
  const RunResult replayed = Replay(path);
  EXPECT_EQ(replayed.exitCode, 0) << replayed.stdoutText.substr(0, 2000);
}

TEST(RunRecordRunTest, LyingBrokenAndUnfinishedRecordsAreRefused) {
  const std::string dir = TempDir("run-record-refused");
  const std::string path = dir + "/run.rwr";
  ASSERT_EQ(RunGame(RecordArgs(dir, PlayerBotScript(), path, 20000)).exitCode, 0);
  RunRecord run;
  RecordProblem problem;
  ASSERT_TRUE(ReadRunRecordFile(path, run, problem)) << problem.message;

  const auto write = [&](const std::string& name, const RunRecord& r) {
    std::string error;
    EXPECT_TRUE(WriteRunRecordFile(dir + "/" + name, r, error)) << error;
    return dir + "/" + name;
  };
  RunRecord higher = run;
  higher.score += 1;
  RunRecord longer = run;
  longer.frames += 1;
  // The player's last presses dropped: the run goes another way (it ends elsewhere, or never).
  RunRecord dropped = run;
  dropped.inputs.resize(dropped.inputs.size() / 2);
  const std::vector<uint8_t> bytes = ReadBytes(path);
  const std::string cut = WriteFile(dir, "cut.rwr", std::string(bytes.begin(), bytes.begin() + bytes.size() / 2));
  const std::pair<std::string, std::string> cases[] = {
      {write("higher.rwr", higher), "the record says score"},
      {write("longer.rwr", longer), "the record says score"},
      {write("dropped.rwr", dropped), "The replay"},
      {cut, "Cannot replay"},
      {WriteFile(dir, "garbage.rwr", "not a run at all"), "not a run record"},
      {dir + "/missing.rwr", "cannot open"},
  };
  for (const auto& [file, message] : cases) {
    const RunResult r = Replay(file);
    EXPECT_EQ(r.exitCode, 1) << file;
    EXPECT_NE(r.stdoutText.find(message), std::string::npos) << file << ": " << r.stdoutText.substr(0, 2000);
  }

  // A run that stops before its game over writes nothing.
  const std::string unfinished = dir + "/unfinished.rwr";
  EXPECT_EQ(RunGame(RecordArgs(dir, PlayerBotScript(), unfinished, 900)).exitCode, 0);
  EXPECT_FALSE(std::filesystem::exists(unfinished));
}

}  // namespace
}  // namespace rw::test
