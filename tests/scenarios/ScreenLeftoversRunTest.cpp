// What one screen leaves on the next, seen after real play through the binary: the wall ring on the
// screen between stages, the field's continue counter behind the continue card, and the challenge's
// continue card sized without its hidden counter; and a locked world that looks locked.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ScenarioRunner.h"
#include "game/controller/SaveSystem.h"
#include "support/TempFolder.h"

namespace rw::test {
namespace {

// The active objects' paths of each transforms dump, by frame.
std::vector<std::pair<int, std::set<std::string>>> ActivePaths(const RunResult& r) {
  std::vector<std::pair<int, std::set<std::string>>> dumps;
  for (const auto& e : r.Of("transforms")) {
    std::set<std::string> paths;
    for (const auto& o : e["objects"]) paths.insert(o["path"].get<std::string>());
    dumps.emplace_back(e["frame"].get<int>(), std::move(paths));
  }
  return dumps;
}

bool AnyStartsWith(const std::set<std::string>& paths, const std::string& prefix) {
  for (const std::string& p : paths)
    if (p.rfind(prefix, 0) == 0) return true;
  return false;
}

int SceneFrame(const RunResult& r, const std::string& name, int after = 0) {
  for (const auto& e : r.Of("scene"))
    if (e["name"] == name && e["frame"].get<int>() > after) return e["frame"];
  return -1;
}

TEST(ScreenLeftoversRunTest, WallRingShowsInPlayOnlyNotOnTheScreenBeforeTheNextStage) {
  const TempFolder dir("leftovers-ring");
  // Stage 1 - 1 after its tutorial pages, a finger held on the right half dashing the runner round
  // the ring (the first stage has no bullets to stop it): cleared, then "NextLevel", then 1 - 2.
  std::string script;
  for (int f = 60; f < 900; f += 25) script += Tap(f, "TutorialNext");
  script += TouchAt(1000, "began", 0.75f, 0.45f) + Dumps(6000, 7400, 20);
  const RunResult r = RunGame({"--headless", "--scene", "TestLevel", "--mode", "stage", "--stage", "0", "--seed", "7",
                               "--frames", "7400", "--events", "--save-dir", dir.Path().string(), "--script",
                               dir.Write("run.toml", script).string()});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  const int nextLevel = SceneFrame(r, "NextLevel");
  const int secondStage = SceneFrame(r, "TestLevel", nextLevel);
  ASSERT_GT(nextLevel, 6000) << "the stage was cleared in the dumped stretch";
  ASSERT_GT(secondStage, nextLevel);
  int inPlay = 0, between = 0;
  for (const auto& [frame, paths] : ActivePaths(r)) {
    const bool ring = AnyStartsWith(paths, "WallPlacer/");
    if (frame < nextLevel || frame > secondStage) {
      EXPECT_TRUE(ring) << "frame " << frame << ": the ring stands in play";
      ++inPlay;
    } else if (frame > nextLevel) {
      EXPECT_FALSE(ring) << "frame " << frame << ": the ring shows on NextLevel";
      ++between;
    }
  }
  EXPECT_GT(inPlay, 0);
  EXPECT_GT(between, 0);
}

TEST(ScreenLeftoversRunTest, ContinueCardAloneShowsTheContinuesAfterAReward) {
  const TempFolder dir("leftovers-reward");
  // Stage 1 - 3 dithered to a wall death; on the continue screen the offer's video is watched
  // (headless adverts finish), which grants continues.
  std::string script = Dither(200, 900, 10);
  for (int f = 1400; f < 1900; f += 20) script += Tap(f, "LuckyAdsWatch");
  script += Probe(2300) + Dumps(2300, 2300, 1);
  const RunResult r = RunGame({"--headless", "--scene", "TestLevel", "--mode", "stage", "--stage", "2", "--seed", "7",
                               "--frames", "2301", "--events", "--save-dir", dir.Path().string(), "--script",
                               dir.Write("run.toml", script).string()});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  const auto probes = r.Of("probe");
  ASSERT_EQ(probes.size(), 1u);
  ASSERT_TRUE(probes[0].value("continueShown", false)) << "the continue screen is up";
  EXPECT_GT(probes[0]["currentContinue"].get<int>(), 0) << "the reward granted continues";
  const auto dumps = ActivePaths(r);
  ASSERT_EQ(dumps.size(), 1u);
  int counters = 0;
  for (const std::string& p : dumps[0].second)
    if (p.size() >= 20 && p.compare(p.size() - 20, 20, "/PlayerContinueNumUI") == 0) {
      ++counters;
      EXPECT_NE(p.find("/ContinueUI/"), std::string::npos) << p << ": a stale counter shows beside the card";
    }
  EXPECT_EQ(counters, 1) << "only the card's counter";
}

// The longest run of white pixels down column x of a 1080x1920 screenshot: the height of a white
// card there; -1 when the file cannot be read.
int WhiteRunDown(const std::string& png, int x) {
  Screenshot shot;
  if (!ReadScreenshot(png, shot)) return -1;
  int best = 0, run = 0;
  for (int y = 0; y < shot.height; ++y) {
    const unsigned char* px = shot.At(x, y);
    run = px[0] >= 250 && px[1] >= 250 && px[2] >= 250 ? run + 1 : 0;
    best = std::max(best, run);
  }
  return best;
}

TEST(ScreenLeftoversRunTest, ChallengeContinueCardClosesUpWithoutItsCounter) {
  const TempFolder dir("leftovers-challenge");
  // Dithered to a wall death; past the result notice, the board's Next, then the continue card.
  const std::string script = Dither(200, 1250, 10) + Tap(1900, "RankingNext") + Probe(2300);
  const std::string shot = (dir.Path() / "continue.png").string();
  const RunResult r = RunGame({"--headless", "--scene", "TestLevel", "--mode", "challenge", "--seed", "7",
                               "--frames", "2301", "--events", "--save-dir", dir.Path().string(), "--script",
                               dir.Write("run.toml", script).string(), "--screenshot", "2300=" + shot});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  const auto probes = r.Of("probe");
  ASSERT_EQ(probes.size(), 1u);
  ASSERT_TRUE(probes[0].value("continueShown", false)) << "the continue screen is up";
  // Down the card's left margin (clear of its ribbon and buttons): 900 canvas units tall with the
  // counter's room, 660 without it.
  const int card = WhiteRunDown(shot, 120);
  EXPECT_GT(card, 600) << "the card is there";
  EXPECT_LT(card, 780) << "the card keeps the hidden counter's room";
}

// How far from grey a 1080x1920 screenshot is around a point: the mean of max - min of the colour
// channels over a 21x21 patch (0 grey .. 255 pure colour); -1 when the file cannot be read.
double ColourfulnessAt(const std::string& png, int cx, int cy) {
  Screenshot shot;
  if (!ReadScreenshot(png, shot)) return -1;
  double sum = 0;
  int n = 0;
  for (int y = cy - 10; y <= cy + 10; ++y)
    for (int x = cx - 10; x <= cx + 10; ++x, ++n) {
      const unsigned char* px = shot.At(x, y);
      sum += std::max({px[0], px[1], px[2]}) - std::min({px[0], px[1], px[2]});
    }
  return sum / n;
}

TEST(ScreenLeftoversRunTest, LockedWorldButtonIsGreyBesideTheOpenOnes) {
  const TempFolder dir("leftovers-locked");
  {
    SaveSystem save(dir.Path().string());
    save.CurrentSaveData()._language = 1;
    save.CurrentSaveData()._openedStageIdx = 7;  // worlds 1 - 3
    save.CurrentSaveData().SetFlag(SaveData::SettedLanguageSetting);
    save.CurrentSaveData().SetFlag(SaveData::Tutorial_StateSelect);
    ASSERT_TRUE(save.SaveCurrentData());
  }
  const std::string shot = (dir.Path() / "worlds.png").string();
  const std::string script = Touch(20, 0.5f, 0.5f, 10) + Tap(220, "Stage Mode");
  const RunResult r = RunGame({"--headless", "--frames", "471", "--save-dir", dir.Path().string(), "--script",
                               dir.Write("run.toml", script).string(), "--screenshot", "470=" + shot});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  // The world buttons' left halves, clear of their labels: world 3 (open) and world 4 (locked,
  // at the foot of the list).
  const double open = ColourfulnessAt(shot, 150, 1314), locked = ColourfulnessAt(shot, 150, 1560);
  ASSERT_GT(open, 60) << "an open world's button is colourful";
  EXPECT_LT(locked, open / 3) << "a locked world's button is grey";
}

}  // namespace
}  // namespace rw::test
