// Text lookup by key and language, the label refresh rule, and the shipped text table.
#include <gtest/gtest.h>

#include <set>

#include "game/controller/GameTables.h"
#include "game/controller/Localize.h"

namespace rw {
namespace {

// Checks text lookup on a small table built in memory, then checks that the shipped table is
// complete. Rows hold the key, the Japanese text and the English text, and languages 0 and 1 pick
// between the two texts. The repeated key and the second sheet are there to show which row is
// found. Binding sets state that outlasts a test, so the test that binds also unbinds.
LocalizedTextExcelData SmallTable() {
  LocalizedTextExcelData table;
  table.sheets.push_back({"texts", {{"Yes", "はい", "Yes"}, {"Next", "つぎへ", "Next"}, {"Yes", "うん", "Yeah"}}});
  table.sheets.push_back({"ignored", {{"Only", "二枚目", "Second sheet"}}});
  return table;
}

TEST(LocalizeTest, LooksUpTheFirstRowOfTheFirstSheetInTheLanguage) {
  const auto table = SmallTable();
  const struct {
    const char* key;
    int language;
    const char* text;
  } cases[] = {
      {"Yes", 0, "はい"},          {"Yes", 1, "Yes"},  // the first of two rows wins
      {"Next", 1, "Next"},         {"next", 1, "NOT FOUND."},  // exact, case-sensitive
      {"Missing", 0, "NOT FOUND."}, {"Missing", 1, "NOT FOUND."},
      {"Only", 0, "NOT FOUND."},   // later sheets are not read
      {"Yes", 2, "UNEXPECTED LANGUAGE"}, {"Next", -1, "UNEXPECTED LANGUAGE"},
      {"Missing", 2, "NOT FOUND."},
  };
  // The key is looked up before the language is judged: "Missing" in language 2 is not found,
  // while "Yes" in language 2 reports the language.
  for (const auto& c : cases) EXPECT_EQ(Localize::GetText(table, c.language, c.key), c.text) << c.key << " " << c.language;
}

TEST(LocalizeTest, BoundLookupFollowsTheSavedLanguage) {
  const auto table = SmallTable();
  int language = 0;
  // The language is asked for at each lookup through a captured reference, so changing the
  // variable is enough and no second Bind is needed.
  Localize::Bind(&table, [&] { return language; });
  EXPECT_EQ(Localize::GetText("Next"), "つぎへ");
  language = 1;
  EXPECT_EQ(Localize::GetText("Next"), "Next");
  // Table and variable are locals, so the binding is dropped before they go; lookups then answer
  // as for an unknown key.
  Localize::Bind(nullptr, {});
  EXPECT_EQ(Localize::GetText("Next"), "NOT FOUND.");
}

TEST(LocalizeTest, LabelsRenewAtCreationAndAtEveryEnableButTheFirst) {
  Localize::RenewalRule rule;
  EXPECT_TRUE(rule.OnCreated());
  // Creation has just filled the label, so the enable that follows it has nothing to renew.
  EXPECT_FALSE(rule.OnEnabled());
  EXPECT_TRUE(rule.OnEnabled());
  EXPECT_TRUE(rule.OnEnabled());
}

TEST(LocalizeTest, ShippedTableHasEveryKeyInBothLanguages) {
  const auto tables = GameTables::LoadFromFolder(GameTables::DefaultFolder());
  const auto& rows = tables.LocalizedTextExcelData().sheets.front().list;
  std::set<std::string> keys;
  for (const auto& row : rows) {
    // Lookup takes the first match, so the text of a second row with the same key could never be
    // shown.
    EXPECT_TRUE(keys.insert(row.key).second) << "duplicate key " << row.key;
    EXPECT_FALSE(row.Japanese.empty()) << row.key;
    EXPECT_FALSE(row.English.empty()) << row.key;
  }
  const char* askedByCode[] = {
      "Back", "ChallengeStart", "ChallengeTitle", "LastMonthlyTop100", "LastWeeklyTop100", "LuckyAdsMsg01",
      "LuckyAdsMsg02", "Monthly", "MonthlyTop10", "MonthlyTop100", "Next", "No", "NormalTitle", "OK", "Option",
      "Place", "PlayChallenge", "PlayNormal", "Ranking", "Text_CancelRegister", "Text_ConfirmDisconnect",
      "Text_ConnectingServer", "Text_DeleteData", "Text_FirstChallengeMode", "Text_NameRegisterdAlready",
      "Text_NameRegisterdBadChar", "Text_NameRegisterdTooLong", "Text_NetWorkError", "Text_NorRankin", "Text_NormalMode", "Text_Rankin",
      "Text_ReconnectServer", "Text_SuccessRegister", "Text_Term", "Today", "TodayTop100", "TopMenu", "Weekly",
      "WeeklyTop100", "Yes", "YesterdayTop100"};
  // The check runs one way: a key the code asks for must exist, while extra rows in the table
  // pass.
  for (const char* key : askedByCode) EXPECT_TRUE(keys.contains(key)) << key;
}

}  // namespace
}  // namespace rw
