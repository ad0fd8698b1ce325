// The board's rows and texts: shared places, blank rows up to 10, own and new score marks, the date
// with or without the year, the period dates and the period switch.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/ranking/RankingRows.h"

namespace rw {
namespace {

using Kind = RankingRows::Kind;
using Score = RankingTestObject::Score;

std::vector<Score> Records(std::initializer_list<std::pair<const char*, int>> entries, size_t size) {
  std::vector<Score> records(size);
  size_t i = 0;
  for (const auto& [name, score] : entries) records[i++] = Score(name, score, "26/12/23 Wed");
  return records;
}

TEST(RankingBoardClientTest, RowsShowPlacesBlanksAndMarks) {
  std::array<RankingRows::Row, RankingRows::kRanjingMaxNums> rows;
  const auto records = Records({{"a", 500}, {"me", 300}, {"c", 300}, {"d", 100}}, 100);
  RankingRows::Fill(records, Kind::Dayly, "me", 2, RankingRows::RowCount(Kind::Dayly), rows);
  struct Expect {
    int row;
    bool visible, blank;
    int place;
    const char* name;
    RankingRows::BGType bg;
  };
  for (const Expect& e : {Expect{0, true, false, 1, "a", RankingRows::BGType::Normal},
                          Expect{1, true, false, 2, "me", RankingRows::BGType::YourScore},
                          Expect{2, true, false, 2, "c", RankingRows::BGType::NewScore},
                          Expect{3, true, false, 4, "d", RankingRows::BGType::Normal},
                          Expect{4, true, true, 5, "---", RankingRows::BGType::Normal},
                          Expect{9, true, true, 10, "---", RankingRows::BGType::Normal},
                          Expect{10, false, false, 0, "", RankingRows::BGType::Normal},
                          Expect{99, false, false, 0, "", RankingRows::BGType::Normal}}) {
    const RankingRows::Row& row = rows[e.row];
    EXPECT_EQ(row.visible, e.visible) << e.row;
    EXPECT_EQ(row.blank, e.blank) << e.row;
    EXPECT_EQ(row.place, e.place) << e.row;
    EXPECT_EQ(row.name, e.name) << e.row;
    EXPECT_EQ(row.bgType, e.bg) << e.row;
  }
  EXPECT_EQ(rows[0].date, "DATE\n12/23");
  EXPECT_EQ(rows[4].date, "---");

  // 12 scores: all shown, no blanks; the player's list stops at 10 rows and shows the year.
  std::vector<Score> twelve(100);
  for (int i = 0; i < 12; ++i) twelve[i] = Score("p", 100 - i, "26/01/05 Mon");
  RankingRows::Fill(twelve, Kind::Monthly, "me", -1, 100, rows);
  EXPECT_TRUE(rows[11].visible);
  EXPECT_FALSE(rows[11].blank);
  EXPECT_FALSE(rows[12].visible);
  RankingRows::Fill(std::span(twelve).first(10), Kind::Player, "me", -1, RankingRows::RowCount(Kind::Player), rows);
  EXPECT_TRUE(rows[9].visible);
  EXPECT_FALSE(rows[10].visible);
  EXPECT_EQ(rows[0].date, "DATE\n26/01/05");
}

TEST(RankingBoardClientTest, PeriodDatesTitlesAndSwitch) {
  struct Case {
    Kind kind;
    const char* today;
    const char* duration;
    Kind other;
    const char* title;
  };
  const Case cases[] = {
      {Kind::Monthly, "28/02/10 Thu", "02/01-02/29", Kind::PrevMonthly, "MonthlyTop100"},
      {Kind::Monthly, "26/12/23 Wed", "12/01-12/31", Kind::PrevMonthly, "MonthlyTop100"},
      {Kind::Weekly, "26/12/31 Thu", "12/27-01/02", Kind::PrevWeekly, "WeeklyTop100"},
      {Kind::Weekly, "26/12/20 Sun", "12/20-12/26", Kind::PrevWeekly, "WeeklyTop100"},
      {Kind::Dayly, "26/12/23 Wed", "12/23", Kind::PrevDayly, "TodayTop100"},
      {Kind::PrevMonthly, "27/01/15 Fri", "12/01-12/31", Kind::Monthly, "LastMonthlyTop100"},
      {Kind::PrevWeekly, "26/12/23 Wed", "12/13-12/19", Kind::Weekly, "LastWeeklyTop100"},
      {Kind::PrevDayly, "27/01/01 Fri", "12/31", Kind::Dayly, "YesterdayTop100"},
      {Kind::Player, "26/12/23 Wed", "", Kind::Player, "MonthlyTop10"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RankingRows::ToRankingDuration(c.kind, c.today), c.duration) << c.today;
    EXPECT_EQ(RankingRows::OtherPeriod(c.kind), c.other) << c.today;
    EXPECT_STREQ(RankingRows::TitleKey(c.kind), c.title);
  }
}

}  // namespace
}  // namespace rw
