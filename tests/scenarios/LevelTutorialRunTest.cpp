// The first stage started straight in the play scene, headless: its three tutorial pages turn by
// taps on their button, then the ready and start captions run and play begins.
#include <gtest/gtest.h>

#include <string>

#include "ScenarioRunner.h"

namespace rw::test {
namespace {

TEST(LevelTutorialRunTest, FirstStageTurnsThreePagesThenReadyStartThenPlay) {
  const std::string dir = TempDir("level-tutorial");
  std::string s;
  for (int f : {70, 80, 90}) s += Tap(f, "TutorialNext");
  for (int f : {65, 75, 85, 95, 400}) s += Probe(f);
  const std::string script = WriteFile(dir, "run.toml", s);
  const RunResult r = RunGame({"--headless", "--scene", "TestLevel", "--mode", "stage", "--stage", "0", "--frames", "401",
                               "--events", "--script", script, "--save-dir", dir});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText.substr(0, 2000);
  const auto probes = r.Of("probe");
  ASSERT_EQ(probes.size(), 5u);
  const char* pages[] = {"TutorialFirst00", "TutorialFirst01", "TutorialFirst02", "", ""};
  for (size_t i = 0; i < probes.size(); ++i) {
    EXPECT_EQ(probes[i]["tutorialPage"], pages[i]) << "probe " << i;
    EXPECT_EQ(probes[i]["timeScale"].get<double>(), i < 3 ? 0.0 : 1.0) << "probe " << i;
  }
  EXPECT_FALSE(probes[3]["started"].get<bool>()) << "the captions run first";
  EXPECT_TRUE(probes[4]["started"].get<bool>());
  int ready = 0, start = 0;
  for (const auto& e : r.Of("cue")) {
    ready += e["name"] == "se_Ready";
    start += e["name"] == "se_Start";
  }
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(start, 1);
}

}  // namespace
}  // namespace rw::test
