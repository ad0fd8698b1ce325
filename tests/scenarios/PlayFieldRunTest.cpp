// Direct play of the play scene, headless: a stage run that a held dash keeps alive while it loops
// catches, cleans and flushes; then back-and-forth reversing lets a far cell die, which ends the
// run in the game-over sequence. The same seed and script replay the same events.
#include <gtest/gtest.h>

#include <string>

#include "ScenarioRunner.h"

namespace rw::test {
namespace {

// Stage 1 opens with two tutorial pages after the opening fade; play starts with the second
// press, kStart frames in.
constexpr int kStart = 81;

// A finger held on the right half from the start of play until `holdTo` (frames of play) dashes
// the runner round the ring; short touches on either half by turns from `from` keep it on the spot.
std::string BackAndForth(int from, int to, int every, int holdTo = 0) {
  std::string s = Tap(70, "TutorialNext") + Tap(80, "TutorialNext");
  if (holdTo > 0) s += TouchAt(kStart + 20, "began", 0.75f, 0.5f) + TouchAt(kStart + holdTo, "ended", 0.75f, 0.5f);
  for (int f = from + kStart, side = 0; f < to + kStart; f += every, side ^= 1)
    s += Touch(f, side ? 0.75f : 0.25f, 0.5f, 3);
  return s + Probe(3000 + kStart) + Probe(6600 + kStart);
}

int Count(const RunResult& r, const std::string& type, const std::string& key, const std::string& value) {
  int n = 0;
  for (const auto& e : r.Of(type)) n += e.value(key, std::string()) == value;
  return n;
}

TEST(PlayFieldRunTest, StageRunCatchesCleansFlushesAndEndsOnADeadCell) {
  const std::string dir = TempDir("playfield");
  const std::string script = WriteFile(dir, "run.toml", BackAndForth(4800, 7000, 45, 4700));
  const std::vector<std::string> args = {"--headless", "--scene",  "TestLevel", "--mode", "stage",    "--stage", "1",
                                         "--seed",     "3",        "--frames",  std::to_string(6600 + kStart),   "--events", "--script", script,
                                         "--save-dir", dir};
  const RunResult r = RunGame(args);
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  EXPECT_EQ(Count(r, "log", "text", "RANDOM INIT !!!") >= 1, true);
  EXPECT_GE(Count(r, "cue", "name", "se_EnemyDeath"), 1) << "a virus was caught";
  EXPECT_GE(Count(r, "cue", "name", "se_Clean"), 3) << "catches and cleaned cells";
  EXPECT_EQ(Count(r, "cue", "name", "se_WaterCleaning"), 1) << "one flush";
  EXPECT_GE(Count(r, "cue", "name", "se_Alart"), 1) << "a cell reached danger";
  EXPECT_EQ(Count(r, "cue", "name", "se_AlartFinish"), 1) << "a dead cell ends the run";
  EXPECT_GE(Count(r, "cue", "name", "se_Explosion"), 8) << "the explosion storm";
  const auto probes = r.Of("probe");
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_TRUE(probes[1]["_hasGameOverStarted"].get<bool>());
  EXPECT_GT(probes[0]["score"].get<int>(), 0);
  EXPECT_EQ(probes[0]["walls"].size(), 42u);
  EXPECT_EQ(probes[0]["mode"], "stage");
}

TEST(PlayFieldRunTest, ChallengeRunCatchesCleansFlushesAndEndsOnADeadCell) {
  const std::string dir = TempDir("playfield-challenge");
  const std::string script = WriteFile(dir, "run.toml", BackAndForth(4800, 7000, 45));
  const std::vector<std::string> args = {"--headless", "--scene",  "TestLevel", "--mode",   "challenge", "--seed",
                                         "1",          "--frames", std::to_string(6600 + kStart), "--events", "--script",  script,
                                         "--save-dir", dir};
  const RunResult r = RunGame(args);
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  EXPECT_GE(Count(r, "cue", "name", "se_EnemyDeath"), 1) << "a virus was caught";
  EXPECT_GE(Count(r, "cue", "name", "se_Clean"), 3) << "catches and cleaned cells";
  EXPECT_GE(Count(r, "cue", "name", "se_WaterCleaning"), 1) << "a flush";
  EXPECT_EQ(Count(r, "cue", "name", "se_AlartFinish"), 1) << "a dead cell ends the run";
  const auto music = r.Of("music");
  ASSERT_FALSE(music.empty());
  EXPECT_EQ(music[0]["name"], "msc_Level1");
  EXPECT_EQ(music[0]["frame"], 1);
  EXPECT_GE(Count(r, "cue", "name", "se_bell"), 1) << "a challenge cycle ended";
  EXPECT_EQ(Count(r, "log", "text", "Enemy not found."), 0);
}

TEST(PlayFieldRunTest, ChallengeRunRepeatsEventForEventWithTheSameSeed) {
  const std::string dir = TempDir("playfield-repeat");
  // It ends before the ring dies: a challenge game over goes online, and answers take real time.
  const std::string script = WriteFile(dir, "run.toml", BackAndForth(60, 900, 70));
  const std::vector<std::string> args = {"--headless", "--scene", "TestLevel", "--mode",   "challenge", "--seed", "5",
                                         "--frames",   "1000",    "--events",  "--script", script,      "--save-dir", dir};
  const RunResult a = RunGame(args);
  const RunResult b = RunGame(args);
  ASSERT_EQ(a.exitCode, 0);
  EXPECT_EQ(a.stdoutText, b.stdoutText);
  EXPECT_GE(Count(a, "cue", "name", "se_Reverse"), 10);
}

}  // namespace
}  // namespace rw::test
