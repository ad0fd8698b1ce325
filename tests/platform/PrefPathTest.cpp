// The pref path from the platform library alone (this program links nothing above it): the
// per-user data folder SDL names, created on demand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/PrefPath.h"
#include "support/TempFolder.h"

namespace rw {
namespace {

TEST(PrefPath, IsCreatedUnderTheUsersDataFolder) {
  const test::TempFolder home("pref-path");
  const char* previous = std::getenv("XDG_DATA_HOME");
  const std::string saved = previous ? previous : "";
  setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
  std::string error;
  const std::string path = PrefPath::Get(error);
  if (previous) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  ASSERT_FALSE(path.empty()) << error;
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_TRUE(std::filesystem::equivalent(path, home.Path() / "Ringwash" / "Ringwash"));
}

}  // namespace
}  // namespace rw
