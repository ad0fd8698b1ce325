// ringwash-server --verify: a challenge run recorded by the drawn headless game (--record) is
// re-played without window, GL or sound and verified; every way a record can be wrong is refused
// with its reason; one JSON line on stdout, exit 0 or 1.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ScenarioRunner.h"
#include "support/TempFolder.h"
#include "replay/BuildId.h"
#include "replay/RunRecord.h"

namespace rw::test {
namespace {

constexpr uint32_t kSeed = 11;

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

// The verdict's one line, parsed and as printed, and the exit code.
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
  // A challenge played by touches in the drawn headless game and recorded at its game over: the
  // finger dashes forward from frame 200 to 2000, then the run is left to end.
  static void SetUpTestSuite() {
    s_dir = std::make_unique<TempFolder>("verify-run");
    const std::string dir = s_dir->Path().string();
    const std::string script = WriteFile(dir, "s.toml", TouchAt(200, "began", 0.75f, 0.45f) + TouchAt(2000, "ended", 0.75f, 0.45f));
    s_path = dir + "/run.rwr";
    const RunResult run = RunGame({"--headless", "--scene", "TestLevel", "--mode", "challenge", "--seed", std::to_string(kSeed),
                                   "--frames", "8000", "--save-dir", dir, "--script", script, "--record", s_path});
    ASSERT_EQ(run.exitCode, 0);
    RecordProblem problem;
    ASSERT_TRUE(ReadRunRecordFile(s_path, s_run, problem)) << problem.message;
  }
  static void TearDownTestSuite() { s_dir.reset(); }
  static inline std::unique_ptr<TempFolder> s_dir;
  static inline std::string s_path;
  static inline RunRecord s_run;
};

TEST_F(VerifyRunTest, TheRecordedRunIsVerifiedFromAFileOrStdin) {
  ASSERT_GT(s_run.score, 0);
  ASSERT_GT(s_run.frames, 2000u);
  const Answer ok = Verify(s_path);
  EXPECT_EQ(ok.exitCode, 0);
  EXPECT_EQ(ok.text, "{\"verified\":true,\"score\":" + std::to_string(s_run.score) + ",\"frames\":" + std::to_string(s_run.frames) +
                         ",\"seed\":" + std::to_string(kSeed) + ",\"build\":\"" + std::string(SimulationBuildId()) + "\"}\n");
  const RunResult piped = RunServer({"--verify", "-"}, s_path);
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_EQ(piped.stdoutText, ok.text);
}

TEST_F(VerifyRunTest, EveryWrongRecordIsRefusedWithItsReason) {
  ASSERT_FALSE(s_run.inputs.empty());
  const std::string dir = TempDir("verify-refused");
  const std::vector<uint8_t> good = Bytes(s_run);
  const auto changed = [](auto change) {
    RunRecord r = s_run;
    change(r);
    return Bytes(r);
  };
  std::vector<uint8_t> newerFormat = good;
  newerFormat[4] = 2;  // the version, after the four magic bytes
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;  // null: either mismatch
    std::vector<std::string> more = {};
  };
  const std::vector<Case> cases = {
      {"score + 1", changed([](RunRecord& r) { ++r.score; }), "score-mismatch"},
      {"frames + 1", changed([](RunRecord& r) { ++r.frames; }), "frames-mismatch"},
      {"frames - 1", changed([](RunRecord& r) { --r.frames; }), "frames-mismatch"},
      // other inputs than the claimed run's (a shift too small to change the play would give the
      // same run, rightly verified)
      {"dash started later", changed([](RunRecord& r) { r.inputs.front().frame += 100; }), nullptr},
      {"another seed", changed([](RunRecord& r) { ++r.seed; }), nullptr},
      // left-handed, the same touches run the other way round
      {"left-handed", changed([](RunRecord& r) { r.leftHanded = true; }), nullptr},
      // English start captions time the start of play otherwise
      {"in English", changed([](RunRecord& r) { r.language = 1; }), nullptr},
      {"claims to end long before its game over", changed([](RunRecord& r) {
         r.frames = 1000;
         std::erase_if(r.inputs, [](const RunInput& in) { return in.frame >= 1000; });
       }),
       "not-game-over"},
      {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 3), "malformed-record"},
      {"garbage", std::vector<uint8_t>(300, 0x5a), "malformed-record"},
      {"empty", {}, "malformed-record"},
      {"oversized", std::vector<uint8_t>(RunRecord::kMaxBytes + 1, 0), "record-too-large"},
      {"newer format", newerFormat, "unsupported-version"},
      {"another build", changed([](RunRecord& r) { r.build = "00ff"; }), "wrong-build"},
      {"stage run", changed([](RunRecord& r) { r.mode = RunRecord::Mode::Stage; }), "not-challenge"},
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
