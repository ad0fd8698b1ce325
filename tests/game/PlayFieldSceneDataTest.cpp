// Scene data: keys override defaults, absent keys keep them, and a broken key or file is reported
// as file:line: reason while the field keeps its value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Curve.h"
#include "engine/SceneData.h"

namespace rw {
namespace {

std::filesystem::path Write(const std::string& name, const std::string& text) {
  const auto path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path) << text;
  return path;
}

TEST(PlayFieldSceneDataTest, ReadsWhatIsThereAndReportsWhatIsBroken) {
  const auto path = Write("ringwash-scenedata.toml", R"([a]
speed = 2.5
count = 3
on = true
tint = "#ff000080"
path = [[0, 1], [2, 3, 4]]
paths = [[[0, 0], [1, 0]], [[1, 0], [1, 1]]]
curve = [{time = 0, value = 0}, {time = 1, value = 2}]
bad = "fast"
short = [[0, 0]]
)");
  SceneData d(path);
  float speed = 1, bad = 7, missing = 9;
  int count = 0;
  bool on = false;
  Color tint;
  std::vector<Vec3> points, shortPath{{5, 5, 0}, {6, 6, 0}};
  std::vector<std::vector<Vec3>> paths;
  Curve curve;
  d.Read("a", "speed", speed);
  d.Read("a", "count", count);
  d.Read("a", "on", on);
  d.Read("a", "tint", tint);
  d.Read("a", "path", points);
  d.Read("a", "paths", paths);
  d.Read("a", "curve", curve);
  d.Read("a", "bad", bad);
  d.Read("a", "short", shortPath);
  d.Read("a", "missing", missing);
  d.Read("nosection", "speed", missing);
  EXPECT_FLOAT_EQ(speed, 2.5f);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(on);
  EXPECT_FLOAT_EQ(tint.r, 1);
  EXPECT_NEAR(tint.a, 128 / 255.f, 1e-6f);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_FLOAT_EQ(points[1].z, 4);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1);
  EXPECT_FLOAT_EQ(bad, 7) << "a broken key keeps the default";
  EXPECT_EQ(shortPath.size(), 2u);
  EXPECT_FLOAT_EQ(missing, 9);
  ASSERT_EQ(d.Errors().size(), 2u);
  EXPECT_EQ(d.Errors()[0], path.string() + ":9: bad: expected a number");
  EXPECT_EQ(d.Errors()[1], path.string() + ":10: short: expected a path of at least 2 points [x, y]");
}

TEST(PlayFieldSceneDataTest, UnparsableFileGivesOneErrorWithItsLine) {
  const auto path = Write("ringwash-scenedata-broken.toml", "[a]\nspeed = 1\nspeed = = 2\n");
  SceneData d(path);
  float speed = 4;
  d.Read("a", "speed", speed);
  EXPECT_FLOAT_EQ(speed, 4);
  ASSERT_EQ(d.Errors().size(), 1u);
  EXPECT_EQ(d.Errors()[0].rfind(path.string() + ":3: ", 0), 0u) << d.Errors()[0];
}

}  // namespace
}  // namespace rw
