// Start-up with the save folder: a fresh folder shows the defaults; a database of garbage is moved
// aside with a warning and the game still starts on defaults; so does a broken settings file.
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

TEST(SaveStartupTest, ABrokenSettingsFileIsLoggedWithFileAndLineAndTheGameStarts) {
  struct Case {
    const char* settings;
    std::string warning;  // the start of the online settings' warning, after the file's path
  };
  const Case cases[] = {
      {"[online]\napp_id = \"x\"\ntimeout_seconds = \"soon\"\n",
       "line 3: online.timeout_seconds must be a whole number from 1 to 600; its default is used"},
      {"[online]\napp_id = \"x\"\n[online\n", "line 3: "},
  };
  for (const Case& c : cases) {
    const std::string dir = TempDir("settings");
    const std::string file = WriteFile(dir, "settings.toml", c.settings);
    const RunResult r = RunGame({"--headless", "--frames", "3", "--events", "--save-dir", dir});
    EXPECT_EQ(r.exitCode, 0) << r.stdoutText;
    EXPECT_EQ(r.Of("scene").size(), 1u) << r.stdoutText;
    bool warned = false;
    for (const auto& log : r.Of("log"))
      warned |= log["level"] == "warning" &&
                log["text"].get<std::string>().rfind("Online settings: " + file + ": " + c.warning, 0) == 0;
    EXPECT_TRUE(warned) << r.stdoutText;
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace rw::test
