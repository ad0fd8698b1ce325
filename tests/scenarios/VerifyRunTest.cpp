// ringwash-server --verify: a record made here from touches is re-played to the game over that a
// headless run of the same touches reaches, and every way a record can be wrong is refused with
// its reason; one JSON line on stdout, exit 0 or 1.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ScenarioRunner.h"
#include "replay/BuildId.h"
#include "replay/RunRecord.h"

namespace rw::test {
namespace {

constexpr uint32_t kSeed = 11;
// The finger dashes forward from frame 200 to 2000, then the run is left to its game over.
constexpr uint32_t kDown = 200, kUp = 2000;
constexpr float kX = 0.75f, kY = 0.45f;

RunInput TouchInput(uint32_t frame, RunInput::Kind kind) {
  RunInput in;
  in.frame = frame;
  in.kind = kind;
  in.x = static_cast<uint32_t>(kX * RunInput::kPositionScale);
  in.y = static_cast<uint32_t>(kY * RunInput::kPositionScale);
  return in;
}

RunRecord Record(int64_t score, uint32_t frames, uint32_t down = kDown) {
  RunRecord r;
  r.build = std::string(SimulationBuildId());
  r.seed = kSeed;
  r.screenWidth = 1080;
  r.screenHeight = 1920;
  r.score = score;
  r.frames = frames;
  r.inputs = {TouchInput(down, RunInput::Kind::TouchDown), TouchInput(kUp, RunInput::Kind::TouchUp)};
  return r;
}

std::vector<uint8_t> Bytes(const RunRecord& r) {
  RecordProblem problem;
  std::vector<uint8_t> bytes = EncodeRunRecord(r, problem);
  EXPECT_FALSE(bytes.empty()) << problem.message;
  return bytes;
}

std::string Write(const std::string& dir, const std::string& name, const std::vector<uint8_t>& bytes) {
  const std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// The verdict's one line, parsed, and the exit code.
struct Answer {
  int exitCode;
  nlohmann::json line;
  std::string text;
};
Answer Verify(const std::string& path, std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--verify", path};
  args.insert(args.end(), more.begin(), more.end());
  const RunResult r = RunServer(args);
  EXPECT_EQ(r.events.size(), 1u) << r.stdoutText;
  EXPECT_EQ(std::count(r.stdoutText.begin(), r.stdoutText.end(), '\n'), 1) << r.stdoutText;
  return {r.exitCode, r.events.empty() ? nlohmann::json() : r.events[0], r.stdoutText};
}

class VerifyRunTest : public testing::Test {
 protected:
  // The run's true end, learnt once by re-playing a record that claims nothing.
  static void SetUpTestSuite() {
    const std::string dir = TempDir("verify-end");
    const Answer a = Verify(Write(dir, "probe.rwr", Bytes(Record(0, 60 * 60 * 5))));
    s_frames = a.line.value("frames", 0u);
    s_score = a.line.value("score", int64_t{0});
  }
  static inline uint32_t s_frames = 0;
  static inline int64_t s_score = 0;
};

TEST_F(VerifyRunTest, TheRePlayEndsWhereAHeadlessRunOfTheSameTouchesReachesItsGameOver) {
  ASSERT_GT(s_frames, kUp);
  ASSERT_GT(s_score, 0);
  const std::string dir = TempDir("verify-headless");
  const std::string script = WriteFile(dir, "s.toml", TouchAt(kDown, "began", kX, kY) + TouchAt(kUp, "ended", kX, kY) +
                                                          Probe(static_cast<int>(s_frames) - 1) + Probe(static_cast<int>(s_frames)));
  const RunResult run = RunGame({"--headless", "--scene", "TestLevel", "--mode", "challenge", "--seed", std::to_string(kSeed),
                                 "--frames", std::to_string(s_frames + 1), "--events", "--save-dir", dir, "--script", script});
  ASSERT_EQ(run.exitCode, 0);
  const auto probes = run.Of("probe");
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_FALSE(probes[0]["_hasGameOverStarted"].get<bool>());
  EXPECT_TRUE(probes[1]["_hasGameOverStarted"].get<bool>());
  EXPECT_EQ(probes[1]["score"].get<int64_t>(), s_score);

  const Answer ok = Verify(Write(dir, "run.rwr", Bytes(Record(s_score, s_frames))));
  EXPECT_EQ(ok.exitCode, 0);
  EXPECT_EQ(ok.text, "{\"verified\":true,\"score\":" + std::to_string(s_score) + ",\"frames\":" + std::to_string(s_frames) +
                         ",\"seed\":" + std::to_string(kSeed) + ",\"build\":\"" + std::string(SimulationBuildId()) + "\"}\n");
  // The same record on stdin.
  const RunResult piped = RunServer({"--verify", "-"}, dir + "/run.rwr");
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_EQ(piped.stdoutText, ok.text);
}

TEST_F(VerifyRunTest, EveryWrongRecordIsRefusedWithItsReason) {
  ASSERT_GT(s_frames, kUp);
  const std::string dir = TempDir("verify-refused");
  const std::vector<uint8_t> good = Bytes(Record(s_score, s_frames));
  RunRecord otherBuild = Record(s_score, s_frames), stage = otherBuild, leftHanded = otherBuild;
  leftHanded.leftHanded = true;
  otherBuild.build = "00ff";
  stage.mode = RunRecord::Mode::Stage;
  std::vector<uint8_t> newerFormat = good;
  newerFormat[4] = 2;  // the version, after the four magic bytes
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
    std::vector<std::string> more = {};
  };
  const std::vector<Case> cases = {
      {"score + 1", Bytes(Record(s_score + 1, s_frames)), "score-mismatch"},
      {"frames + 1", Bytes(Record(s_score, s_frames + 1)), "frames-mismatch"},
      {"frames - 1", Bytes(Record(s_score, s_frames - 1)), "frames-mismatch"},
      // other inputs than the claimed run's (a shift too small to change the play would give the
      // same run, rightly verified)
      {"dash started later", Bytes(Record(s_score, s_frames, kDown + 100)), nullptr},
      {"inputs stop long before the claimed end", Bytes(Record(s_score, kUp + 1)), "not-game-over"},
      {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 3), "malformed-record"},
      {"garbage", std::vector<uint8_t>(300, 0x5a), "malformed-record"},
      {"empty", {}, "malformed-record"},
      {"oversized", std::vector<uint8_t>(RunRecord::kMaxBytes + 1, 0), "record-too-large"},
      {"newer format", newerFormat, "unsupported-version"},
      {"another build", Bytes(otherBuild), "wrong-build"},
      {"stage run", Bytes(stage), "not-challenge"},
      // left-handed, the same touches run the other way round
      {"left-handed", Bytes(leftHanded), nullptr},
      {"over its CPU budget", good, "cpu-budget", {"--cpu-seconds", "0.000001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Answer a = Verify(Write(dir, "case.rwr", c.bytes), c.more);
    EXPECT_EQ(a.exitCode, 1);
    EXPECT_FALSE(a.line.value("verified", true));
    const std::string reason = a.line.value("reason", "");
    if (c.reason)
      EXPECT_EQ(reason, c.reason);
    else
      EXPECT_TRUE(reason == "score-mismatch" || reason == "frames-mismatch") << reason;
  }
  // A missing file is refused too; a bad argument is a usage error with nothing on stdout.
  EXPECT_EQ(Verify(dir + "/missing.rwr").line.value("reason", ""), "unreadable-record");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--verify"}, {"--verify", "-", "--cpu-seconds", "x"}, {"--verify", "-", "--frames"}}) {
    const RunResult r = RunServer(args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.stdoutText, "");
  }
}

}  // namespace
}  // namespace rw::test
