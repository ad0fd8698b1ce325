// Direct play of the play scene, headless: a stage run that the cleaner keeps alive while it loops
// catches, cleans and flushes; then back-and-forth reversing lets a far cell die, which ends the
// run and restarts it. The same seed and script replay the same events.
#include <gtest/gtest.h>

#include <string>

#include "ScenarioRunner.h"

namespace rw::test {
namespace {

std::string BackAndForth(int from, int to, int every) {
  std::string s;
  for (int f = from, side = 0; f < to; f += every, side ^= 1) {
    const char* x = side ? "0.75" : "0.25";
    s += "[[touch]]\nframe = " + std::to_string(f) + "\nphase = \"began\"\nx = " + x + "\ny = 0.5\n";
    s += "[[touch]]\nframe = " + std::to_string(f + 3) + "\nphase = \"ended\"\nx = " + x + "\ny = 0.5\n";
  }
  return s + "[[probe]]\nframe = 3000\n";
}

int Count(const RunResult& r, const std::string& type, const std::string& key, const std::string& value) {
  int n = 0;
  for (const auto& e : r.Of(type)) n += e.value(key, std::string()) == value;
  return n;
}

TEST(PlayFieldRunTest, StageRunCatchesCleansFlushesAndEndsOnADeadCell) {
  const std::string dir = TempDir("playfield");
  const std::string script = WriteFile(dir, "run.toml", BackAndForth(4800, 7000, 45));
  const std::vector<std::string> args = {"--headless", "--scene",  "TestLevel", "--mode", "stage",    "--stage", "1",
                                         "--seed",     "3",        "--frames",  "6600",   "--events", "--script", script,
                                         "--save-dir", dir};
  const RunResult r = RunGame(args);
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  EXPECT_EQ(Count(r, "log", "text", "RANDOM INIT !!!") >= 1, true);
  EXPECT_GE(Count(r, "cue", "name", "se_EnemyDeath"), 1) << "a virus was caught";
  EXPECT_GE(Count(r, "cue", "name", "se_Clean"), 3) << "catches and cleaned cells";
  EXPECT_EQ(Count(r, "cue", "name", "se_WaterCleaning"), 1) << "one flush";
  EXPECT_GE(Count(r, "cue", "name", "se_Alart"), 1) << "a cell reached danger";
  EXPECT_GE(Count(r, "log", "text", "Wall cell dead: restarting the run."), 1);
  EXPECT_GE(Count(r, "scene", "name", "TestLevel"), 2) << "the run restarted";
  const auto probes = r.Of("probe");
  ASSERT_EQ(probes.size(), 1u);
  EXPECT_GT(probes[0]["score"].get<int>(), 0);
  EXPECT_EQ(probes[0]["walls"].size(), 42u);
  EXPECT_EQ(probes[0]["mode"], "stage");
}

TEST(PlayFieldRunTest, ChallengeRunCatchesCleansFlushesAndEndsOnADeadCell) {
  const std::string dir = TempDir("playfield-challenge");
  const std::string script = WriteFile(dir, "run.toml", BackAndForth(4800, 7000, 45));
  const std::vector<std::string> args = {"--headless", "--scene",  "TestLevel", "--mode",   "challenge", "--seed",
                                         "1",          "--frames", "6600",      "--events", "--script",  script,
                                         "--save-dir", dir};
  const RunResult r = RunGame(args);
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  EXPECT_GE(Count(r, "cue", "name", "se_EnemyDeath"), 1) << "a virus was caught";
  EXPECT_GE(Count(r, "cue", "name", "se_Clean"), 3) << "catches and cleaned cells";
  EXPECT_GE(Count(r, "cue", "name", "se_WaterCleaning"), 1) << "a flush";
  EXPECT_GE(Count(r, "log", "text", "Wall cell dead: restarting the run."), 1);
  const auto music = r.Of("music");
  ASSERT_FALSE(music.empty());
  EXPECT_EQ(music[0]["name"], "msc_Level1");
  EXPECT_EQ(music[0]["frame"], 1);
  EXPECT_GE(Count(r, "cue", "name", "se_bell"), 1) << "a challenge cycle ended";
  EXPECT_EQ(Count(r, "log", "text", "Enemy not found."), 0);
}

TEST(PlayFieldRunTest, ChallengeRunRepeatsEventForEventWithTheSameSeed) {
  const std::string dir = TempDir("playfield-repeat");
  const std::string script = WriteFile(dir, "run.toml", BackAndForth(60, 1200, 70));
  const std::vector<std::string> args = {"--headless", "--scene", "TestLevel", "--mode",   "challenge", "--seed", "5",
                                         "--frames",   "1200",    "--events",  "--script", script,      "--save-dir", dir};
  const RunResult a = RunGame(args);
  const RunResult b = RunGame(args);
  ASSERT_EQ(a.exitCode, 0);
  EXPECT_EQ(a.stdoutText, b.stdoutText);
  EXPECT_GE(Count(a, "cue", "name", "se_Reverse"), 10);
}

}  // namespace
}  // namespace rw::test
