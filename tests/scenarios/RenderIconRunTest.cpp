// The icon command of the game binary, as the web build runs it: a PNG and exit 0, without the game.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScenarioRunner.h"

namespace rw::test {
namespace {

TEST(RenderIconRunTest, WritesTheIconWithoutStartingTheGame) {
  const std::string dir = TempDir("icon");
  const std::string png = dir + "/icon-48.png";
  // The dummy video driver has no GL: the icon must not need a window.
  const RunResult r = RunGame({"--render-icon", "48", "--maskable", "--out", png}, "dummy");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.stdoutText.empty()) << r.stdoutText;
  Screenshot icon;
  EXPECT_TRUE(ReadScreenshot(png, icon));
  EXPECT_EQ(icon.width, 48);
  EXPECT_EQ(icon.height, 48);

  EXPECT_EQ(RunGame({"--render-icon", "48", "--out", dir + "/missing/icon.png"}, "dummy").exitCode, 1);
  EXPECT_EQ(RunGame({"--render-icon", "48"}, "dummy").exitCode, 2);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rw::test
