// The headless contract: a run starts its scene, prints events, probes, screenshots, and repeats
// byte for byte with the same seed and script.
#include <gtest/gtest.h>

#include <cairo.h>

#include "ScenarioRunner.h"

namespace rw::test {
namespace {

TEST(HeadlessRunTest, TitleRunPrintsItsSceneAndWritesAScreenshot) {
  const std::string dir = TempDir("title");
  const std::string png = dir + "/a.png";
  const RunResult r = RunGame({"--headless", "--frames", "90", "--events", "--save-dir", dir,
                               "--screenshot", "60=" + png});
  ASSERT_EQ(r.exitCode, 0) << r.stdoutText;
  const auto scenes = r.Of("scene");
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes[0]["name"], "Title02");
  EXPECT_EQ(scenes[0]["frame"], 0);
  const auto music = r.Of("music");
  ASSERT_EQ(music.size(), 1u);  // started once, never restarted
  EXPECT_EQ(music[0]["name"], "msc_Main");
  EXPECT_EQ(music[0]["frame"], 1);

  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 1080);
  EXPECT_EQ(cairo_image_surface_get_height(image), 1920);
  // Not blank: more than one colour on the screen.
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const uint32_t first = *reinterpret_cast<const uint32_t*>(data);
  bool varied = false;
  for (int y = 0; y < 1920 && !varied; y += 7)
    for (int x = 0; x < 1080 && !varied; x += 7)
      varied = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) != first;
  cairo_surface_destroy(image);
  EXPECT_TRUE(varied);
}

TEST(HeadlessRunTest, ProbesReportSceneAndTimeScale) {
  const std::string dir = TempDir("probe");
  const std::string script = WriteFile(dir, "s.toml", "[[probe]]\nframe = 3\n[[probe]]\nframe = 10\n");
  const RunResult r = RunGame({"--headless", "--frames", "12", "--events", "--save-dir", dir, "--script", script});
  ASSERT_EQ(r.exitCode, 0);
  const auto probes = r.Of("probe");
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]["frame"], 3);
  EXPECT_EQ(probes[1]["frame"], 10);
  EXPECT_EQ(probes[0]["scene"], "Title02");
  EXPECT_TRUE(probes[0].contains("timeScale"));
}

TEST(HeadlessRunTest, SameSeedAndScriptGiveTheSameEventsByteForByte) {
  const std::string dir = TempDir("repeat");
  const std::string script = WriteFile(dir, "s.toml", R"(
[[touch]]
frame = 5
phase = "began"
x = 0.3
y = 0.6
[[touch]]
frame = 30
phase = "moved"
x = 0.5
y = 0.6
[[touch]]
frame = 40
phase = "ended"
x = 0.5
y = 0.6
[[probe]]
frame = 45
)");
  const std::vector<std::string> args = {"--headless", "--frames", "120", "--events", "--seed", "9",
                                         "--save-dir", dir, "--script", script};
  const RunResult a = RunGame(args);
  const RunResult b = RunGame(args);
  ASSERT_EQ(a.exitCode, 0);
  EXPECT_FALSE(a.stdoutText.empty());
  EXPECT_EQ(a.stdoutText, b.stdoutText);
}

TEST(HeadlessRunTest, BadInputsExitWithAClearError) {
  const std::string dir = TempDir("bad");
  const std::string broken = WriteFile(dir, "broken.toml", "[[touch]]\nframe = \"soon\"\n");
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{"--headless", "--frames", "1", "--events", "--scene", "NoSuchScene"}, 1, "Scene not found: NoSuchScene"},
      {{"--headless", "--frames", "1", "--events", "--script", broken}, 1, "broken.toml:1"},
      {{"--headless", "--frames", "1", "--events", "--script", dir + "/missing.toml"}, 1, "cannot be read"},
  };
  for (const Case& c : cases) {
    const RunResult r = RunGame(c.args);
    EXPECT_EQ(r.exitCode, c.code) << c.text;
    EXPECT_NE(r.stdoutText.find(c.text), std::string::npos) << r.stdoutText;
  }
  EXPECT_EQ(RunGame({"--frames", "x"}).exitCode, 2);
  // No GL at all: one clear error line, exit 1, no crash.
  const RunResult noGl = RunGame({"--headless", "--frames", "1", "--events", "--save-dir", dir}, "dummy");
  EXPECT_EQ(noGl.exitCode, 1);
  const auto logs = noGl.Of("log");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0]["level"], "error");
  EXPECT_NE(logs[0]["text"].get<std::string>().find("Could not create the game window"), std::string::npos);
}

}  // namespace
}  // namespace rw::test
