// Whole runs of the play scene through the real binary: the first stage reached from the title and
// played to its clear, a wall death's banner seen over the field, and a challenge played to game
// over, past the score notices, and retried.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ScenarioRunner.h"

namespace rw::test {
namespace {

std::vector<std::string> Scenes(const RunResult& r) {
  std::vector<std::string> names;
  for (const auto& e : r.Of("scene")) names.push_back(e["name"]);
  return names;
}

int CountCues(const RunResult& r, const std::string& name) {
  int n = 0;
  for (const auto& e : r.Of("cue")) n += e["name"] == name;
  return n;
}

bool Logged(const RunResult& r, const std::string& text) {
  for (const auto& e : r.Of("log"))
    if (e["text"] == text) return true;
  return false;
}

TEST(LevelFlowRunTest, FirstStageFromTheTitleIsPlayedToItsClearAndLeadsToTheNextLevel) {
  const std::string dir = TempDir("level-flow-stage");
  // Title, English, confirm, the stage mode button, the mode notice's OK, then world 1.
  std::string s = Touch(20, 0.5f, 0.5f, 2) + Touch(40, 0.5f, 0.588f, 2) + Touch(60, 0.5f, 0.729f, 2) +
                  Touch(220, 0.5f, 0.49f, 2) + Touch(420, 0.5f, 0.573f, 2) + Tap(470, "WorldButton");
  // The tutorial's button, as soon as and as long as it is there; then a finger held on the right
  // half dashes the runner round the ring (the first stage has no bullets to stop it) to the clear.
  for (int f = 600; f < 1400; f += 25) s += Tap(f, "TutorialNext");
  s += TouchAt(1500, "began", 0.75f, 0.45f) + TouchAt(12000, "ended", 0.75f, 0.45f);
  s += Probes(600, 1400, 5) + Probes(1400, 14000, 100);
  const RunResult r = RunGame({"--headless", "--frames", "14000", "--events", "--save-dir", dir, "--script",
                               WriteFile(dir, "run.toml", s)});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);

  const std::vector<std::string> scenes = Scenes(r);
  const std::vector<std::string> expected{"Title02", "TopMenu", "StageSelect", "NextLevel", "TestLevel", "NextLevel"};
  ASSERT_GE(scenes.size(), expected.size()) << r.stdoutText.substr(0, 2000);
  EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 6), expected);
  EXPECT_TRUE(Logged(r, "Stage clear: NextLevel"));

  // In the first stage: the three tutorial pages in turn, then the captions, then play.
  std::vector<std::string> pages;
  int lastScore = 0;
  float clearScore = 1;
  bool stageTwoSeen = false;
  for (const auto& p : r.Of("probe")) {
    if (p["scene"] != "TestLevel") continue;
    if (p["playStageIdx"] != 0) {
      stageTwoSeen = true;
      EXPECT_EQ(p["openedStageIdx"], 1) << "the clear opened the next stage";
      continue;
    }
    const std::string page = p.value("tutorialPage", "");
    if (pages.empty() || pages.back() != page) pages.push_back(page);
    lastScore = p.value("score", lastScore);
    clearScore = p.value("clearScore", clearScore);
  }
  EXPECT_EQ(pages, (std::vector<std::string>{"TutorialFirst00", "TutorialFirst01", "TutorialFirst02", ""}));
  EXPECT_GE(lastScore, clearScore) << "the first stage's clear score";
  EXPECT_TRUE(stageTwoSeen) << "the next level loads stage 1-2";
  EXPECT_EQ(CountCues(r, "se_Ready"), 1);
  EXPECT_EQ(CountCues(r, "se_Start"), 1);
  EXPECT_GT(CountCues(r, "se_Clean"), 0) << "cells were cleaned on the way";
}

// Mean grey level (0..255) of a screenshot, sampled on a coarse grid; -1 when it cannot be read.
double MeanGrey(const std::string& png) {
  double sum = 0;
  int n = 0;
  const bool read = VisitPixels(png, 16, [&](int r, int g, int b) {
    sum += (r + g + b) / 3.0;
    ++n;
  });
  return read && n ? sum / n : -1;
}

TEST(LevelFlowRunTest, WallDeathBannerShowsOverTheFieldOnceTheWhiteOutLifts) {
  const std::string dir = TempDir("level-flow-wall-death");
  // Stage 2 - 1: its one tutorial page, then short touches on either half by turns keep the cleaner
  // on the spot until a struck cell dies; nothing touches the screen after that, so the storm, its
  // white-out and the banner all run their full length before the continue screen.
  std::string s = Tap(100, "TutorialNext");
  s += Dither(240, 1000, 2);
  s += Probes(1000, 1600, 5);
  std::vector<std::string> args{"--headless", "--scene", "TestLevel", "--mode", "stage", "--stage", "3", "--frames",
                                "1600", "--events", "--save-dir", dir};
  std::map<int, std::string> shots;
  for (int f = 1050; f < 1600; f += 10) {
    shots[f] = dir + "/f" + std::to_string(f) + ".png";
    args.insert(args.end(), {"--screenshot", std::to_string(f) + "=" + shots[f]});
  }
  args.insert(args.end(), {"--script", WriteFile(dir, "run.toml", s)});
  const RunResult r = RunGame(args);
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  ASSERT_EQ(CountCues(r, "se_AlartFinish"), 1) << "a cell died";

  int continueFrame = 0;
  for (const auto& p : r.Of("probe"))
    if (!continueFrame && p.value("continueShown", false)) continueFrame = p["frame"];
  ASSERT_GT(continueFrame, 0) << "the continue screen came";

  // Before the continue screen: the screen went white, then the dimmed field came back under the banner.
  bool whitedOut = false, fieldBack = false;
  for (const auto& [frame, png] : shots) {
    if (frame >= continueFrame) break;
    const double grey = MeanGrey(png);
    ASSERT_GE(grey, 0) << png;
    if (grey > 245) whitedOut = true;
    if (whitedOut && grey < 200) fieldBack = true;
  }
  EXPECT_TRUE(whitedOut) << "the storm whites the screen out";
  EXPECT_TRUE(fieldBack) << "the banner shows over the field, not lost in the white";
}

TEST(LevelFlowRunTest, ChallengeToGameOverThenRetryReloadsTheChallenge) {
  const std::string dir = TempDir("level-flow-challenge");
  // A finger held on the right half from the start dashes the runner, scoring, until a bullet's
  // infection lets the ring die (about frame 6515 on this seed). The score cannot be sent without
  // a session: after the network error, to the reconnect question No, then Yes to giving up; then
  // the continue screen's button. The fresh challenge, untouched, is followed for a few seconds.
  constexpr int kFrames = 8300;
  std::string s = TouchAt(400, "began", 0.75f, 0.45f) + TouchAt(6650, "ended", 0.75f, 0.45f);
  s += Tap(7090, "NoButton") + Tap(7140, "YesButton");
  for (int f = 7340; f < 7640; f += 60) s += Tap(f, "Continue");
  s += Probes(6200, kFrames, 50);
  const RunResult r = RunGame({"--headless", "--scene", "TestLevel", "--mode", "challenge", "--seed", "5", "--frames",
                               std::to_string(kFrames), "--events", "--save-dir", dir, "--script",
                               WriteFile(dir, "run.toml", s)});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  EXPECT_EQ(Scenes(r), (std::vector<std::string>{"TestLevel", "TestLevel"})) << "one retry, one reload";
  EXPECT_TRUE(Logged(r, "A session is required to submit a score."));

  bool over = false, continueShown = false, retried = false;
  for (const auto& p : r.Of("probe")) {
    if (!over) {
      over = p.value("_hasGameOverStarted", false) || !p.contains("isDead");  // the runner is gone
      continue;
    }
    if (!retried) {
      continueShown |= p.value("continueShown", false);
      retried = continueShown && p.contains("score") && p["score"] == 0 && !p.value("_hasGameOverStarted", true);
      continue;
    }
    EXPECT_EQ(p["mode"], "challenge");
  }
  EXPECT_TRUE(over) << "the challenge ended";
  EXPECT_TRUE(continueShown) << "the continue screen followed the notices";
  EXPECT_TRUE(retried) << "a fresh challenge started";
}

}  // namespace
}  // namespace rw::test
