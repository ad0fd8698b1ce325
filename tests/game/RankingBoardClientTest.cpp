// The board: its rows and texts (shared places, blank rows up to 10, own and new score marks, the
// date with or without the year, the period dates, the period switch) and its behaviour against a
// fake backend (states, fetching only missing lists, ignored presses, errors and reconnecting).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "backend/FakeParseServer.h"
#include "engine/Log.h"
#include "game/BackendFrames.h"
#include "game/ranking/RankingBoard.h"
#include "game/ranking/RankingRows.h"

namespace rw {
namespace {

using Kind = RankingRows::Kind;
using Score = RankingTestObject::Score;

// Tests the board from the bottom up: first the pure rules that turn score records into rows,
// dates and titles, then the board itself, fetching through a client from a fake server. A press
// either shows a list already held or starts a fetch that finishes over later frames, so the board
// tests settle before reading rows and compare request counts to see whether a fetch happened.
// Score lists have a fixed size, and the unused tail of default scores is what becomes blank or
// hidden rows.
std::vector<Score> Records(std::initializer_list<std::pair<const char*, int>> entries, size_t size) {
  std::vector<Score> records(size);
  size_t i = 0;
  // Size must be at least the number of entries, as the index is not checked; the remaining
  // records stay default.
  for (const auto& [name, score] : entries) records[i++] = Score(name, score, "26/12/23 Wed");
  return records;
}

TEST(RankingBoardClientTest, RowsShowPlacesBlanksAndMarks) {
  std::array<RankingRows::Row, RankingRows::kRanjingMaxNums> rows;
  const auto records = Records({{"a", 500}, {"me", 300}, {"c", 300}, {"d", 100}}, 100);
  // The fifth argument is the number of rows to consider. Index 2 marks the new score by position,
  // while "me" marks the player's own score by name.
  RankingRows::Fill(records, Kind::Dayly, "me", 2, RankingRows::RowCount(Kind::Dayly), rows);
  struct Expect {
    int row;
    bool visible, blank;
    int place;
    const char* name;
    RankingRows::BGType bg;
  };
  // Equal scores share a place and the next one skips: 500, 300, 300, 100 give places 1, 2, 2, 4.
  // With four scores, rows 4 to 9 are filled up as blanks and everything from row 10 on is hidden.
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
  // Distinct falling scores, 100 down to 89, in the first 12 of 100 records.
  for (int i = 0; i < 12; ++i) twelve[i] = Score("p", 100 - i, "26/01/05 Mon");
  // The same row array is filled again, so Fill must overwrite what the previous call left: row 11
  // was hidden and is now shown.
  RankingRows::Fill(twelve, Kind::Monthly, "me", -1, 100, rows);
  EXPECT_TRUE(rows[11].visible);
  EXPECT_FALSE(rows[11].blank);
  EXPECT_FALSE(rows[12].visible);
  RankingRows::Fill(std::span(twelve).first(10), Kind::Player, "me", -1, RankingRows::RowCount(Kind::Player), rows);
  EXPECT_TRUE(rows[9].visible);
  // Row 10 was visible after the monthly fill, so a shorter list must hide the rows beyond its
  // end.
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
  // The dates sit on calendar edges. 2028 is a leap year, so February ends on the 29th. Weeks run
  // from Sunday to Saturday: Thursday 12/31 belongs to 12/27-01/02, and Sunday 12/20 starts its
  // own week. The previous month and the previous day both step back over New Year. The player's
  // list has no period, so its text is empty and its other period is itself.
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

// Member order matters: the client needs the server's address, the frames and the server data need
// the client, and the board needs the frames' host component. Destruction runs in reverse, so the
// board goes before what it uses.
class RankingBoardBehaviourClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.AddObject("Date", {{"today", "26/12/23 Wed"}});
    // With today at Wednesday 12/23, the dates spread the scores over the periods: "me" is today,
    // "b" yesterday, and "c" on 12/19 falls in the week before. This week holds "me" and "b", and
    // the month holds all three.
    for (const auto& [name, score, date] : {std::tuple{"me", 700, "26/12/23 Wed"}, std::tuple{"b", 500, "26/12/22 Tue"},
                                            std::tuple{"c", 300, "26/12/19 Sat"}})
      server.AddObject("Score", {{"name", name}, {"score", score}, {"date", date}});
    save._userName = "me";
    // The player's own list comes from the save, which is why showing it needs no request.
    save._privateScores[0] = Score("me", 700, "26/12/23 Wed");
    serverData.ClearGotData();
    board.SetupAsSelfServerAccess(&serverData);
  }
  // Steps frames until the board is no longer updating; when no fetch is under way there is
  // nothing to wait for.
  void Settle() {
    frames.FramesUntil([&] { return !board.IsUpdating(); });
  }

  test::FakeParseServer server;
  ParseClient client{ParseClient::Config{server.Url(), test::FakeParseServer::kAppId, 3}};
  test::BackendFrames frames{&client};
  ServerData serverData{client};
  SaveData save;
  // The board gets the save through a function returning a reference, so it reads the fixture's
  // current save and not a copy.
  RankingBoard board{frames.HostComponent(), [this]() -> const SaveData& { return save; }};
};

TEST_F(RankingBoardBehaviourClientTest, FetchesMissingListsOnceAndIgnoresPressesMeanwhile) {
  EXPECT_EQ(board.State(), RankingBoard::RankingState::Wait);
  board.Show(Kind::Dayly);
  // Show returns while the fetch is still running; the lists arrive over the following frames.
  EXPECT_EQ(board.State(), RankingBoard::RankingState::Connecting);
  EXPECT_TRUE(board.GetLook().connectingMessage);
  EXPECT_FALSE(board.ShowWeekly()) << "a press during a fetch counts";
  Settle();
  EXPECT_EQ(board.State(), RankingBoard::RankingState::Show);
  EXPECT_EQ(board.CurrentRanking(), Kind::Dayly);
  EXPECT_EQ(board.GetLook().titleKey, "TodayTop100");
  EXPECT_EQ(board.GetLook().selectedTab, RankingBoard::Tab::Day);
  EXPECT_TRUE(board.GetLook().period);
  EXPECT_EQ(board.Rows()[0].name, "me");
  EXPECT_EQ(board.Rows()[0].bgType, RankingRows::BGType::YourScore);
  // One score is dated today, so the second row is already a blank.
  EXPECT_TRUE(board.Rows()[1].blank);

  struct Case {
    bool (RankingBoard::*press)();
    Kind shown;
    bool fetches;
    const char* first;
  };
  // The order is part of the test, as each press starts from the list the last one left. Yesterday
  // is fetched once, and going back to today costs nothing. This week and last week are separate
  // fetches, while the second visit to this week is free.
  for (const Case& c : {Case{&RankingBoard::ChangeRankingDuration, Kind::PrevDayly, true, "b"},
                        Case{&RankingBoard::ChangeRankingDuration, Kind::Dayly, false, "me"},
                        Case{&RankingBoard::ShowWeekly, Kind::Weekly, true, "me"},
                        Case{&RankingBoard::ChangeRankingDuration, Kind::PrevWeekly, true, "c"},
                        Case{&RankingBoard::ShowWeekly, Kind::Weekly, false, "me"},
                        Case{&RankingBoard::ShowPlayer, Kind::Player, false, "me"}}) {
    const int before = server.RequestCount();
    EXPECT_TRUE((board.*c.press)());
    Settle();
    EXPECT_EQ(board.CurrentRanking(), c.shown);
    // Checks whether any request was made, not how many, so the number of requests behind one list
    // may change.
    EXPECT_EQ(server.RequestCount() > before, c.fetches) << static_cast<int>(c.shown);
    EXPECT_EQ(board.Rows()[0].name, c.first) << static_cast<int>(c.shown);
  }
  // The loop ends on the player's list, whose dates carry the year and whose rows stop at 10.
  EXPECT_EQ(board.Rows()[0].date, "DATE\n26/12/23");
  EXPECT_FALSE(board.Rows()[10].visible);
}

TEST_F(RankingBoardBehaviourClientTest, FailedFetchShowsTheErrorAndReconnectRepeatsIt) {
  server.FailWith(503, 1);
  board.Show(Kind::Monthly);
  Settle();
  EXPECT_EQ(board.State(), RankingBoard::RankingState::Error);
  // The failed list stays the current one, which is what lets the reconnect button repeat that
  // same fetch.
  EXPECT_EQ(board.CurrentRanking(), Kind::Monthly);
  EXPECT_TRUE(board.GetLook().errorMessage);
  EXPECT_FALSE(board.GetLook().connectingMessage);
  // Ends the failure; without this the repeated fetch would meet the same error.
  server.FailWith(0, 0);
  board.OnPressReConnectButton();
  Settle();
  EXPECT_EQ(board.State(), RankingBoard::RankingState::Show);
  // All three scores fall in December, so "c" with 300 comes third.
  EXPECT_EQ(board.Rows()[2].name, "c");

  board.ShowError();
  EXPECT_EQ(board.State(), RankingBoard::RankingState::Error);
  // The monthly list was showing just before, so the tab has gone back to Day.
  EXPECT_EQ(board.GetLook().selectedTab, RankingBoard::Tab::Day);
}

TEST_F(RankingBoardBehaviourClientTest, AfterAChallengeTheGivenListsNeedNoFetch) {
  const std::vector<Score> month = {Score("x", 900, "26/12/01 Tue"), Score("me", 800, "26/12/23 Wed")};
  const std::vector<Score> day = {Score("me", 800, "26/12/23 Wed")};
  serverData.StartGettingTodayDate(frames.HostComponent(), {});
  // The date must arrive before the request count is taken: the period text needs it, and fetching
  // it later would look like a list fetch.
  frames.FramesUntil([&] { return serverData.Today().has_value(); });
  // The indices are for month, week and day: the new score is second in the month list, absent
  // from the week and first in the day list. -1 means none.
  board.SetNewScoreIdx(1, -1, 0);
  const int before = server.RequestCount();
  // An empty week list still counts as given, so the weekly press below shows blanks instead of
  // fetching.
  board.Show(Kind::Dayly, month, {}, day);
  EXPECT_EQ(board.State(), RankingBoard::RankingState::Show);
  // The row belongs to "me" and is also the new score: the new-score mark wins over the own-score
  // mark.
  EXPECT_EQ(board.Rows()[0].bgType, RankingRows::BGType::NewScore);
  // Compares the last five characters, leaving whatever stands before the date open.
  EXPECT_EQ(board.GetLook().periodText.substr(board.GetLook().periodText.size() - 5), "12/23");
  board.ShowMonthly();
  Settle();
  EXPECT_EQ(server.RequestCount(), before);
  EXPECT_EQ(board.Rows()[1].bgType, RankingRows::BGType::NewScore);
  EXPECT_EQ(board.Rows()[0].name, "x");
  board.ShowWeekly();
  Settle();
  EXPECT_EQ(server.RequestCount(), before);
  EXPECT_TRUE(board.Rows()[0].blank);
}

TEST_F(RankingBoardBehaviourClientTest, WithoutAClientPressesShowTheBoardsOwnLists) {
  std::vector<std::string> warnings;
  Log::SetListener([&](Log::Level level, std::string_view text) {
    // Other log levels are dropped, so the exact comparison below sees warnings alone.
    if (level == Log::Level::Warning) warnings.emplace_back(text);
  });
  // Takes away the server data that SetUp attached; the press then shows at once, with no frames
  // to wait for.
  board.SetupAsSelfServerAccess(nullptr);
  EXPECT_TRUE(board.ShowMonthly());
  EXPECT_EQ(board.State(), RankingBoard::RankingState::Show);
  EXPECT_TRUE(board.Rows()[0].blank);
  EXPECT_EQ(warnings, std::vector<std::string>{"UnExpected Process"});
  // Detaches the listener before the vector it writes to goes out of scope.
  Log::SetListener({});
}

}  // namespace
}  // namespace rw
