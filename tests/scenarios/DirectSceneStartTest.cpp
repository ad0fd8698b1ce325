// A screen started directly with `--scene` (as bug reports and screenshots do)
// works as it does in the normal flow: the controller is there, its labels show
// their texts and answer taps by them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ScenarioRunner.h"
#include "game/controller/Localize.h"
#include "game/controller/SaveSystem.h"

namespace rw::test {
namespace {

struct DirectStart {
  std::string scene;
  std::vector<std::pair<int, std::string>> taps;  // frame, an English label on the screen
  std::string after;                              // the scene the tap leads to ("" when it stays)
  std::string probeField;                         // a field the next probe holds ("" for none)
  int probeValue;
};

void PrintTo(const DirectStart& c, std::ostream* os) { *os << c.scene; }

class DirectSceneStartTest : public ::testing::TestWithParam<DirectStart> {};

TEST_P(DirectSceneStartTest, ShowsItsTextsAndAnswersATapByLabel) {
  const DirectStart& c = GetParam();
  const std::string dir = TempDir("direct-start");
  {
    SaveSystem save(dir);
    save.CurrentSaveData()._language = static_cast<int>(Localize::Language::English);
    save.CurrentSaveData().SetFlag(SaveData::SettedLanguageSetting);
    ASSERT_TRUE(save.SaveCurrentData());
  }
  const int end = c.taps.back().first + 90;
  std::string script = "[[probe]]\nframe = " + std::to_string(end - 1) + "\n";
  for (const auto& [frame, label] : c.taps)
    script += "[[tap]]\nframe = " + std::to_string(frame) + "\ntarget = \"" + label + "\"\n";
  const RunResult r = RunGame({"--headless", "--scene", c.scene, "--frames", std::to_string(end), "--save-dir", dir,
                               "--script", WriteFile(dir, "taps.toml", script), "--events"});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText;
  EXPECT_EQ(r.stdoutText.find(Localize::kNotFound), std::string::npos);
  for (const auto& line : r.Of("log"))
    EXPECT_EQ(line["text"].get<std::string>().find("is nothing"), std::string::npos) << line.dump();

  std::vector<std::string> scenes;
  for (const auto& e : r.Of("scene")) scenes.push_back(e["name"]);
  std::vector<std::string> expected{c.scene};
  if (!c.after.empty()) expected.push_back(c.after);
  EXPECT_EQ(scenes, expected);

  const auto probes = r.Of("probe");
  ASSERT_EQ(probes.size(), 1u);
  EXPECT_EQ(probes[0]["language"], static_cast<int>(Localize::Language::English));
  if (!c.probeField.empty()) {
    EXPECT_EQ(probes[0][c.probeField], c.probeValue) << probes[0].dump();
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, DirectSceneStartTest,
                         ::testing::Values(DirectStart{"TopMenu", {{150, "Options"}}, "", "topMenuLayout", 2},
                                           DirectStart{"StageSelect", {{150, "OK"}, {200, "Back"}}, "TopMenu", "", 0},
                                           DirectStart{"RankingScene", {{120, "Back"}}, "TopMenu", "", 0},
                                           DirectStart{"Title", {{150, "New Game"}}, "NextLevel", "", 0}),
                         [](const auto& info) { return info.param.scene; });


// The board asks its server while the scene is built, before the save store has made a new save
// folder: the local server's database must find its folder all the same.
TEST(DirectSceneStartTest, RankingBoardFirstInANewSaveFolderReachesTheLocalServer) {
  const std::string save = TempDir("direct-ranking") + "/not/made/yet";
  const std::string script = "[[probe]]\nframe = 199\n";
  const RunResult r = RunGame({"--headless", "--scene", "RankingScene", "--frames", "200", "--save-dir", save,
                               "--script", WriteFile(TempDir("direct-ranking-script"), "probe.toml", script),
                               "--events"});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText;
  for (const auto& line : r.Of("log")) EXPECT_NE(line["level"], "error") << line.dump();
  const auto probes = r.Of("probe");
  ASSERT_EQ(probes.size(), 1u);
  EXPECT_EQ(probes[0]["rankingState"], 3) << "the board shows";
}

}  // namespace
}  // namespace rw::test
