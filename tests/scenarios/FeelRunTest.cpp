// How play feels, through the real binary: the challenge score shown keeps up with the real one
// and ends on it, a stage clears as soon as its clear score is reached, a dash never outlives the
// finger across an infection, and the background visibly breathes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "PlayerBotRun.h"
#include "ScenarioRunner.h"

namespace rw::test {
namespace {

// Probes of the play field once play has started.
std::vector<nlohmann::json> PlayProbes(const RunResult& r) {
  std::vector<nlohmann::json> out;
  for (const auto& p : r.Of("probe"))
    if (p.value("scene", "") == "TestLevel" && p.value("started", false)) out.push_back(p);
  return out;
}

TEST(FeelRunTest, ChallengeScoreShownReachesEachGainWithinASecondAndEndsOnTheScore) {
  const std::string dir = TempDir("feel-challenge-score");
  // The player's presses, then no finger: the runner soon loses a cell, and the run is followed
  // until well after its game over (the end waits on the ranking, offline).
  const std::string s = PlayerBotScript();
  const int frames = 11000;
  const RunResult r = RunGame({"--headless", "--scene", "TestLevel", "--mode", "challenge", "--seed", "5", "--frames",
                               std::to_string(frames), "--events", "--save-dir", dir, "--server", "http://127.0.0.1:9",
                               "--script", WriteFile(dir, "run.toml", s + Probes(1, frames, 6))});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  const auto probes = PlayProbes(r);
  ASSERT_GT(probes.size(), 100u);
  int gains = 0;
  for (size_t i = 0; i + 10 < probes.size(); ++i) {
    // Ten probes (60 frames) after any moment the number shows at least the score of that moment.
    const int real = probes[i]["score"], later = probes[i + 10]["shownScore"];
    ASSERT_GE(later, real) << "frame " << probes[i]["frame"] << ": shown " << later << " a second after a score of " << real;
    gains += i > 0 && real > probes[i - 1]["score"].get<int>();
  }
  EXPECT_GT(gains, 40) << "the run scored often enough to tell";
  const auto& last = probes.back();
  EXPECT_TRUE(last["_hasGameOverStarted"].get<bool>()) << "the run ended";
  EXPECT_EQ(last["shownScore"], last["score"]) << "the shown score ends exactly on the real one";
}

TEST(FeelRunTest, StageClearFollowsTheClearScoreWithinASecond) {
  const std::string dir = TempDir("feel-stage-clear");
  // Stage 1 - 1 (three tutorial pages, no bullets), played to its clear by a finger held down.
  std::string s = TouchAt(500, "began", 0.75f, 0.45f);
  for (int f = 70; f < 200; f += 10) s += Tap(f, "TutorialNext");
  const int frames = 13000;
  s += Probes(200, frames, 3);
  const RunResult r = RunGame({"--headless", "--scene", "TestLevel", "--mode", "stage", "--stage", "0", "--frames",
                               std::to_string(frames), "--events", "--save-dir", dir, "--script", WriteFile(dir, "run.toml", s)});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  int reached = -1, cleared = -1;
  for (const auto& p : PlayProbes(r)) {
    if (reached < 0 && p["score"].get<int>() >= p["clearScore"].get<float>()) reached = p["frame"];
    if (cleared < 0 && p["_hasGameClearStarted"].get<bool>()) cleared = p["frame"];
  }
  ASSERT_GE(reached, 0) << "the clear score was reached";
  ASSERT_GE(cleared, 0) << "the stage was cleared";
  EXPECT_LE(cleared - reached, 60) << "frames from the clear score to the clear";
}

// The runner's state per probe: frame, infected, dashing, loop fraction.
struct Step {
  int frame;
  bool infected, dashing;
  float loop;
};
std::vector<Step> Steps(const RunResult& r) {
  std::vector<Step> out;
  for (const auto& p : PlayProbes(r))
    out.push_back({p["frame"], p["state"].get<int>() == 3, p["isSpeedUp"].get<bool>(), p["loopFraction"].get<float>()});
  return out;
}

TEST(FeelRunTest, ADashHeldIntoAnInfectionDoesNotComeBackWithoutTheFinger) {
  const std::string dir = TempDir("feel-dash-infection");
  // A finger held on the forward side dashes from the start; yellow viruses' bullets infect it.
  const int frames = 4200, press = 400;
  const std::string probes = Probes(press, frames, 1);
  const std::vector<std::string> args{"--headless", "--scene", "TestLevel", "--mode", "challenge", "--seed", "11",
                                      "--frames", std::to_string(frames), "--events", "--save-dir", dir};
  auto withScript = [&](const std::string& name, const std::string& script) {
    std::vector<std::string> a = args;
    a.push_back("--script");
    a.push_back(WriteFile(dir, name, script));
    return a;
  };
  const RunResult held = RunGame(withScript("held.toml", TouchAt(press, "began", 0.75f, 0.45f) + probes));
  ASSERT_EQ(held.exitCode, 0) << held.stdoutText.substr(0, 2000);
  // An infection during which the loop restarts (the fraction wraps) while the dash was on.
  const std::vector<Step> steps = Steps(held);
  int infectedAt = -1;
  for (size_t i = 1; i < steps.size() && infectedAt < 0; ++i) {
    if (!steps[i].infected || steps[i - 1].infected || !steps[i - 1].dashing) continue;
    for (size_t j = i + 1; j < steps.size() && steps[j].infected; ++j)
      if (steps[j].loop < steps[j - 1].loop) infectedAt = steps[i].frame;
  }
  ASSERT_GE(infectedAt, 0) << "the held dash met an infection across a loop restart";

  // The same run, but the finger lifts during that infection: once it is over, no dash.
  const RunResult lifted =
      RunGame(withScript("lifted.toml", TouchAt(press, "began", 0.75f, 0.45f) +
                                             TouchAt(infectedAt + 10, "ended", 0.75f, 0.45f) + probes));
  ASSERT_EQ(lifted.exitCode, 0) << lifted.stdoutText.substr(0, 2000);
  bool sawInfection = false;
  int dashedAt = -1;
  for (const Step& s : Steps(lifted)) {
    if (s.frame < infectedAt) continue;
    sawInfection = sawInfection || s.infected;
    if (sawInfection && !s.infected && s.dashing && dashedAt < 0) dashedAt = s.frame;
  }
  EXPECT_TRUE(sawInfection);
  EXPECT_EQ(dashedAt, -1) << "a dash with no finger down after the infection";
}

float HexFloat(const std::string& hex) {
  const uint32_t bits = static_cast<uint32_t>(std::stoul(hex, nullptr, 16));
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

TEST(FeelRunTest, TheBackgroundVisiblyBreathes) {
  const std::string dir = TempDir("feel-background");
  // Six seconds of play, past one whole breath, the background's scale every ten frames.
  const RunResult r = RunGame({"--headless", "--scene", "TestLevel", "--mode", "challenge", "--seed", "1", "--frames",
                               "700", "--events", "--save-dir", dir, "--script",
                               WriteFile(dir, "run.toml", Dumps(300, 660, 10))});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  float lo = 1e9f, hi = 0;
  for (const auto& t : r.Of("transforms"))
    for (const auto& o : t["objects"])
      if (o["path"] == "StageBackground") {
        const float x = HexFloat(o["s"][0]);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  ASSERT_GT(lo, 0) << "the background was seen";
  EXPECT_GE(hi / lo, 1.12f) << "it swells by at least an eighth";
  EXPECT_LE(hi / lo, 1.3f) << "but not so much that it pulls the eye from play";
}

}  // namespace
}  // namespace rw::test
