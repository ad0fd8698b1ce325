// Frames a test draws for a person to look at: written to the folder named by RINGWASH_SHOTS when
// it is set (kept), else into a temp folder of the test's own that is removed at once, so the PNG
// writing is still checked and nothing is left behind.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "support/TempFolder.h"

namespace rw::test {

inline void KeepShot(const std::string& name, const std::function<bool(const std::string&)>& write) {
  if (const char* keep = std::getenv("RINGWASH_SHOTS"); keep && *keep) {
    std::filesystem::create_directories(keep);
    EXPECT_TRUE(write((std::filesystem::path(keep) / name).string())) << name;
    return;
  }
  const TempFolder folder("shot");
  EXPECT_TRUE(write((folder.Path() / name).string())) << name;
}

}  // namespace rw::test
