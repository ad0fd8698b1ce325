// Scene data: keys override defaults, absent keys keep them, and a broken key or file is reported
// as file:line: reason while the field keeps its value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Curve.h"
#include "engine/SceneData.h"
#include "support/TempFolder.h"

namespace rw {
namespace {

// One scene-data file in a temp folder of the test's own.
struct SceneFile {
  // The path is initialised from folder.Write, so folder must stay declared before path: members
  // are built in declaration order. The folder member also keeps the folder object alive as long
  // as the path is used.
  SceneFile(const std::string& name, const std::string& text) : path(folder.Write(name, text)) {}
  test::TempFolder folder{"scene-data"};
  std::filesystem::path path;
};

TEST(PlayFieldSceneDataTest, ReadsWhatIsThereAndReportsWhatIsBroken) {
  const SceneFile file("scenedata.toml", R"([a]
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
  const auto& path = file.path;
  SceneData d(path);
  // The starting values differ from those in the file, so a field that was read and one that was
  // left alone can be told apart.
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
  // An absent section behaves like an absent key: the field stays 9 and no error is added.
  d.Read("nosection", "speed", missing);
  EXPECT_FLOAT_EQ(speed, 2.5f);
  EXPECT_EQ(count, 3);
  EXPECT_TRUE(on);
  EXPECT_FLOAT_EQ(tint.r, 1);
  // The last two hex digits are alpha: 0x80 is 128 of 255.
  EXPECT_NEAR(tint.a, 128 / 255.f, 1e-6f);
  ASSERT_EQ(points.size(), 2u);
  // A point may have two or three coordinates; the third is z.
  EXPECT_FLOAT_EQ(points[1].z, 4);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1);
  EXPECT_FLOAT_EQ(bad, 7) << "a broken key keeps the default";
  // The file's single point must not replace the two default ones, nor be appended to them.
  EXPECT_EQ(shortPath.size(), 2u);
  EXPECT_FLOAT_EQ(missing, 9);
  // Errors come in the order of the reads, and the two absent reads add none.
  ASSERT_EQ(d.Errors().size(), 2u);
  EXPECT_EQ(d.Errors()[0], path.string() + ":9: bad: expected a number");
  EXPECT_EQ(d.Errors()[1], path.string() + ":10: short: expected a path of at least 2 points [x, y]");
}

// A colour string is read whole or refused with file, line and key; the field keeps its value.
TEST(PlayFieldSceneDataTest, ColourStringsAreReadWholeOrRefused) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The sign, space and 0x cases have the same length as a valid "#12ab00", so a length check
  // alone would pass them; common number parsers accept such prefixes too. The last case has the
  // right length but no leading #.
  for (const Case c : {Case{"#12ab00", true}, Case{"#12AB00ff", true}, Case{"#12zz00", false},
                       Case{"#12ab0z", false}, Case{"#-12ab0", false}, Case{"# 12ab0", false},
                       Case{"#0x12ab", false}, Case{"#12ab00f", false}, Case{"12ab000", false}}) {
    SCOPED_TRACE(c.text);
    const SceneFile file("colour.toml", std::string("[a]\ntint = \"") + c.text + "\"\n");
    SceneData d(file.path);
    Color tint(0.25f, 0.5f, 0.75f, 1);
    d.Read("a", "tint", tint);
    if (c.valid) {
      EXPECT_TRUE(d.Errors().empty());
      EXPECT_NEAR(tint.r, 0x12 / 255.f, 1e-6f);
      EXPECT_NEAR(tint.g, 0xab / 255.f, 1e-6f);
      continue;
    }
    ASSERT_EQ(d.Errors().size(), 1u);
    // rfind with position 0 matches only at the start of the string, so this is a prefix test and
    // the rest of the wording stays free.
    EXPECT_EQ(d.Errors()[0].rfind(file.path.string() + ":2: tint: expected a colour", 0), 0u) << d.Errors()[0];
    EXPECT_FLOAT_EQ(tint.r, 0.25f) << "a refused colour keeps the default";
  }
}

TEST(PlayFieldSceneDataTest, UnparsableFileGivesOneErrorWithItsLine) {
  const SceneFile file("broken.toml", "[a]\nspeed = 1\nspeed = = 2\n");
  const auto& path = file.path;
  SceneData d(path);
  float speed = 4;
  d.Read("a", "speed", speed);
  EXPECT_FLOAT_EQ(speed, 4);
  ASSERT_EQ(d.Errors().size(), 1u);
  EXPECT_EQ(d.Errors()[0].rfind(path.string() + ":3: ", 0), 0u) << d.Errors()[0];
}

}  // namespace
}  // namespace rw
