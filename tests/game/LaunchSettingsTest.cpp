// The launch settings: one copy, written by Configure only; the direct start into play is handed
// out once per Configure while the settings themselves stay as given.
#include <gtest/gtest.h>

#include "game/controller/LaunchSettings.h"

namespace rw {
namespace {

TEST(LaunchSettings, TheDirectStartIsHandedOutOncePerConfigure) {
  const GameSettings saved = LaunchSettings::Get();
  struct Case {
    const char* mode;
    int stage;
    bool start;
    GameTables::Mode expected;
  };
  for (const Case& c : {Case{"challenge", 0, true, GameTables::Mode::Challenge},
                        Case{"stage", 4, true, GameTables::Mode::Normal}, Case{"", 4, false, GameTables::Mode::Normal}}) {
    SCOPED_TRACE(c.mode);
    GameSettings settings = saved;
    settings.mode = c.mode;
    settings.stage = c.stage;
    LaunchSettings::Configure(settings);
    const auto first = LaunchSettings::TakeDirectStart();
    ASSERT_EQ(first.has_value(), c.start);
    if (first) {
      EXPECT_EQ(first->mode, c.expected);
      EXPECT_EQ(first->stage, c.stage);
    }
    EXPECT_FALSE(LaunchSettings::TakeDirectStart()) << "a later load follows the game's own flow";
    EXPECT_EQ(LaunchSettings::Get().mode, c.mode) << "taking it leaves the settings as given";
    LaunchSettings::Configure(settings);
    EXPECT_EQ(LaunchSettings::TakeDirectStart().has_value(), c.start) << "a new Configure hands it out again";
  }
  LaunchSettings::Configure(saved);
}

}  // namespace
}  // namespace rw
