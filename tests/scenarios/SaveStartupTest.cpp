// Start-up with the save store: a fresh folder shows the defaults; a database of garbage is moved
// aside with a warning and the game still starts on defaults.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScenarioRunner.h"

namespace rw::test {
namespace {

TEST(SaveStartupTest, FreshAndGarbageSaveFoldersStartOnDefaults) {
  for (const bool garbage : {false, true}) {
    const std::string dir = TempDir(garbage ? "garbage" : "fresh");
    if (garbage) WriteFile(dir, "ringwash.db", std::string(4096, '\x7f') + "not a database");
    const std::string script = WriteFile(dir, "s.toml", "[[probe]]\nframe = 2\n");
    const RunResult r = RunGame({"--headless", "--frames", "3", "--events", "--save-dir", dir, "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.stdoutText;
    const auto probes = r.Of("probe");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0]["userName"], "NO NAME");
    EXPECT_EQ(probes[0]["maxContinue"], 2);
    EXPECT_EQ(probes[0]["openedStageIdx"], 0);
    bool warned = false;
    for (const auto& log : r.Of("log")) warned |= log["level"] == "warning";
    EXPECT_EQ(warned, garbage);
    if (garbage) {
      bool keptAside = false;
      for (const auto& entry : std::filesystem::directory_iterator(dir))
        keptAside |= entry.path().filename().string().find("corrupt") != std::string::npos;
      EXPECT_TRUE(keptAside);
    }
  }
}

}  // namespace
}  // namespace rw::test
