// The data root: which folder each source names, what a folder must hold, and the errors that say
// which folder was tried, from where, and what it lacks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/DataRoot.h"
#include "support/TempFolder.h"

namespace rw {
namespace {

namespace fs = std::filesystem;

// Puts $RINGWASH_DATA_DIR (or its absence) in place for the test, and the data root back after it.
class DataRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* was = std::getenv(DataRoot::kEnvironmentVariable)) _environment = was;
    _root = DataRoot::Root();
    unsetenv(DataRoot::kEnvironmentVariable);
  }
  void TearDown() override {
    if (_environment)
      setenv(DataRoot::kEnvironmentVariable, _environment->c_str(), 1);
    else
      unsetenv(DataRoot::kEnvironmentVariable);
    DataRoot::Set(_root);
  }
  static fs::path MakeTree(const test::TempFolder& folder, const std::string& name) {
    for (const char* sub : {"data/tables", "data/scenes", "data/audio", "assets/shaders"})
      fs::create_directories(folder.Path() / name / sub);
    return folder.Path() / name;
  }

  std::optional<std::string> _environment;
  fs::path _root;
};

TEST_F(DataRootTest, TheCommandLineWinsOverTheEnvironmentWhichWinsOverTheExecutablesFolder) {
  const test::TempFolder folder("data-root");
  const fs::path fromOption = MakeTree(folder, "option");
  const fs::path fromEnvironment = MakeTree(folder, "environment");
  std::string error;

  setenv(DataRoot::kEnvironmentVariable, fromEnvironment.c_str(), 1);
  ASSERT_TRUE(DataRoot::Resolve(fromOption.string(), error)) << error;
  EXPECT_EQ(DataRoot::Root(), fromOption);
  EXPECT_EQ(DataRoot::Data(), fromOption / "data");
  EXPECT_EQ(DataRoot::Assets(), fromOption / "assets");

  ASSERT_TRUE(DataRoot::Resolve("", error)) << error;
  EXPECT_EQ(DataRoot::Root(), fromEnvironment);

  // The test binary lives in the build tree's bin/, beside which the build makes share/ringwash.
  unsetenv(DataRoot::kEnvironmentVariable);
  ASSERT_TRUE(DataRoot::Resolve("", error)) << error;
  EXPECT_TRUE(fs::equivalent(DataRoot::Root(), fs::path(RINGWASH_TEST_BIN_DIR).parent_path() / "share" / "ringwash"))
      << DataRoot::Root();
  EXPECT_TRUE(fs::is_regular_file(DataRoot::Data() / "tables" / "StageData.csv"));
  EXPECT_TRUE(fs::is_regular_file(DataRoot::Assets() / "shaders" / "sprite.vert"));
}

TEST_F(DataRootTest, AFolderThatIsNotATreeIsRefusedNamingItAndTheRootStays) {
  const test::TempFolder folder("data-root-bad");
  const fs::path good = MakeTree(folder, "good");
  fs::create_directories(folder.Path() / "partial" / "data" / "tables");
  std::string error;
  ASSERT_TRUE(DataRoot::Resolve(good.string(), error)) << error;
  struct Case {
    fs::path dir;
    bool throughEnvironment;
    std::string says;
  };
  const Case cases[] = {
      {folder.Path() / "absent", false,
       "No game data in \"" + (folder.Path() / "absent").string() + "\" (from --data-dir): data/tables is missing."},
      {folder.Path() / "partial", true,
       "No game data in \"" + (folder.Path() / "partial").string() +
           "\" (from RINGWASH_DATA_DIR): data/scenes is missing."},
  };
  for (const Case& c : cases) {
    // The first source given is the one used: a bad option is not passed over for a good one.
    setenv(DataRoot::kEnvironmentVariable, (c.throughEnvironment ? c.dir : good).c_str(), 1);
    error.clear();
    EXPECT_FALSE(DataRoot::Resolve(c.throughEnvironment ? "" : c.dir.string(), error));
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
    EXPECT_NE(error.find("--data-dir DIR"), std::string::npos) << "says how to name the folder: " << error;
    EXPECT_EQ(DataRoot::Root(), good);
  }
}

TEST_F(DataRootTest, RelativeFoldersAreMadeAbsoluteAndSetIsTakenAsGiven) {
  const test::TempFolder folder("data-root-relative");
  const fs::path tree = MakeTree(folder, "tree");
  const fs::path was = fs::current_path();
  fs::current_path(folder.Path());
  std::string error;
  const bool resolved = DataRoot::Resolve("tree", error);
  fs::current_path(was);
  ASSERT_TRUE(resolved) << error;
  EXPECT_TRUE(DataRoot::Root().is_absolute());
  EXPECT_TRUE(fs::equivalent(DataRoot::Root(), tree)) << DataRoot::Root();
  EXPECT_TRUE(DataRoot::Holds(tree));

  // The web build's packaged folder: no check, no command line.
  DataRoot::Set("/ringwash");
  EXPECT_EQ(DataRoot::Data(), fs::path("/ringwash/data"));
  EXPECT_EQ(DataRoot::Assets(), fs::path("/ringwash/assets"));
  std::string missing;
  EXPECT_FALSE(DataRoot::Holds(folder.Path(), &missing));
  EXPECT_EQ(missing, "data/tables");
}

}  // namespace
}  // namespace rw
