// A headless run without window, GL or drawn art (--simulation-only) plays exactly the game of the
// usual headless run: the same events, probes and transform dumps, line for line, with no video
// driver at all; only a drawing-only warning (no metaball effect without GL) is its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ScenarioRunner.h"

namespace rw::test {
namespace {

constexpr const char* kDrawingOnlyWarning = "Metaball effect is not supported here; blobs are drawn plain";

// The event lines, without the warning a run without GL adds.
std::vector<std::string> PlayLines(const RunResult& r) {
  std::vector<std::string> lines;
  std::istringstream in(r.stdoutText);
  for (std::string line; std::getline(in, line);)
    if (line.find(kDrawingOnlyWarning) == std::string::npos) lines.push_back(line);
  return lines;
}

struct Case {
  const char* name;
  std::vector<std::string> args;
  std::string script;
};

TEST(SimulationOnlyRunTest, PlaysTheSameGameAsTheDrawnHeadlessRun) {
  const std::string dir = TempDir("simulation-only");
  const std::vector<Case> cases = {
      // the front end by its touches: title, language choice, top menu, the challenge's board
      {"frontend", {"--frames", "600"},
       Touch(20, 0.5f, 0.5f, 2) + Touch(40, 0.5f, 0.588f, 2) + Touch(60, 0.5f, 0.729f, 2) +
           Touch(240, 0.5f, 0.62f, 2) + Probes(100, 600, 50)},
      // a challenge scoring while the finger dashes, then left alone to its game over, its objects
      // dumped in exact bits
      {"challenge", {"--scene", "TestLevel", "--mode", "challenge", "--frames", "4000"},
       Touch(200, 0.75f, 0.45f, 1800) + Probes(100, 4000, 100) + Dumps(150, 4000, 150)},
      // a stage with its tutorial pages tapped away
      {"stage", {"--scene", "TestLevel", "--mode", "stage", "--stage", "2", "--frames", "1500"},
       Tap(70, "TutorialNext") + Tap(80, "TutorialNext") + Dither(120, 1400, 6) + Probes(100, 1500, 100) +
           Dumps(100, 1500, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = [&](const std::string& tag, bool simulationOnly) {
      const std::string saves = dir + "/" + c.name + "-" + tag;
      std::filesystem::create_directories(saves);
      std::vector<std::string> args = {"--headless", "--events", "--seed", "11", "--save-dir", saves, "--script",
                                       WriteFile(dir, std::string(c.name) + ".toml", c.script)};
      if (simulationOnly) args.push_back("--simulation-only");
      args.insert(args.end(), c.args.begin(), c.args.end());
      // A video driver that does not exist: a run that tried to open a window would fail.
      return simulationOnly ? RunGame(args, "no-such-driver") : RunGame(args);
    };
    const RunResult drawn = run("drawn", false), simulated = run("simulated", true);
    ASSERT_EQ(drawn.exitCode, 0) << drawn.stdoutText;
    ASSERT_EQ(simulated.exitCode, 0) << simulated.stdoutText;
    EXPECT_FALSE(drawn.Of("probe").empty());
    EXPECT_EQ(PlayLines(drawn), PlayLines(simulated));
  }
}

}  // namespace
}  // namespace rw::test
