// The game's cue table against the shipped cue sheet: every cue the game plays is there under its
// number and name, in the right category, and the sheet loads with the game's requirements.
#include <gtest/gtest.h>

#include <string>

#include "audio/CueSheet.h"
#include "game/GameSetup.h"
#include "game/controller/CueSheet_0.h"

namespace rw {
namespace {

TEST(CueTable, TheShippedSheetHoldsEveryGameCueByNumberAndName) {
  std::string error;
  const auto sheet = CueSheet::LoadDirectory(CueSheet::DefaultDirectory(), error, GameSetup::RequiredCues());
  ASSERT_TRUE(sheet.has_value()) << error;
  for (const auto& entry : CueSheet_0::kEntries) {
    const Cue* byNumber = sheet->FindByNumber(entry.number);
    ASSERT_NE(byNumber, nullptr) << entry.constant;
    EXPECT_EQ(byNumber, sheet->FindByName(entry.cueName)) << entry.constant;
    const bool music = entry.cueName.starts_with("msc_") || entry.cueName.starts_with("jgl_");
    EXPECT_EQ(sheet->Categories()[static_cast<size_t>(byNumber->category)], music ? "BGM" : "SE") << entry.constant;
  }
  const Cue* bell = sheet->FindByName(CueSheet_0::kBellCueName);
  ASSERT_NE(bell, nullptr);
  EXPECT_EQ(sheet->Categories()[static_cast<size_t>(bell->category)], "SE");
  EXPECT_EQ(static_cast<int>(CueSheet_0::Cue::SE_START), 36);
  EXPECT_EQ(CueSheet_0::kEntries[static_cast<size_t>(CueSheet_0::Cue::MSC_STAGECLEARALL)].number, 31);
}

}  // namespace
}  // namespace rw
