// Row places, blank rows, date texts and period dates of the ranking board.
#include "game/ranking/RankingRows.h"

#include <chrono>
#include <cstdio>

namespace rw {

namespace {
using Period = RankingTestObject::Period;
using namespace std::chrono;

// Turns a list of scores into board rows, and a kind of list into its title key, its period and
// the dates it covers. Fill walks the records in the order given and relies on equal scores
// standing next to each other to share a place. The period text is built from the server's date
// through PeriodOf, so title, list and dates follow from the same kind.
std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

std::string MonthDay(year_month_day date) { return RankingTestObject::ToDateText(date, RankingTestObject::kDateFormat3); }
// Goes through sys_days so the calendar carries over: the day before 1 March is the last of
// February, leap years included.
year_month_day DayBefore(year_month_day date) { return year_month_day{sys_days{date} - days{1}}; }
}  // namespace

const char* RankingRows::TitleKey(Kind kind) {
  switch (kind) {
    case Kind::Monthly: return "MonthlyTop100";
    case Kind::Weekly: return "WeeklyTop100";
    case Kind::Dayly: return "TodayTop100";
    case Kind::PrevMonthly: return "LastMonthlyTop100";
    case Kind::PrevWeekly: return "LastWeeklyTop100";
    case Kind::PrevDayly: return "YesterdayTop100";
    case Kind::Player: break;
  }
  return "MonthlyTop10";
}

RankingTestObject::Period RankingRows::PeriodOf(Kind kind) {
  switch (kind) {
    case Kind::Monthly: return Period::ThisMonth;
    case Kind::Weekly: return Period::ThisWeek;
    case Kind::PrevMonthly: return Period::PreviousMonth;
    case Kind::PrevWeekly: return Period::PreviousWeek;
    case Kind::PrevDayly: return Period::PreviousDay;
    case Kind::Dayly:
    case Kind::Player: break;
  }
  return Period::Today;
}

// Current and previous periods point at each other, so two switches lead back to the first list.
RankingRows::Kind RankingRows::OtherPeriod(Kind kind) {
  switch (kind) {
    case Kind::Monthly: return Kind::PrevMonthly;
    case Kind::Weekly: return Kind::PrevWeekly;
    case Kind::Dayly: return Kind::PrevDayly;
    case Kind::PrevMonthly: return Kind::Monthly;
    case Kind::PrevWeekly: return Kind::Weekly;
    case Kind::PrevDayly: return Kind::Dayly;
    case Kind::Player: break;
  }
  return Kind::Player;
}

void RankingRows::Fill(std::span<const RankingTestObject::Score> records, Kind kind, const std::string& userName,
                       int newScoreIdx, int rowCount, std::span<Row> rows) {
  int groupStart = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    row = Row{};
    const int at = static_cast<int>(i);
    // The row was reset just above, so a surplus row keeps no text from a longer list shown
    // earlier.
    if (at >= rowCount || i >= records.size()) continue;
    const RankingTestObject::Score& record = records[i];
    if (!record.name || record.score == 0) {
      // An unfilled slot shows placeholder text in the first kBrankNums rows; after them it is
      // left at its defaults.
      if (at < kBrankNums) {
        row.visible = true;
        row.blank = true;
        row.place = at + 1;
        row.name = row.date = kBrankText;
      }
      continue;
    }
    // Equal scores share the place of the first of them, and the next lower score skips ahead:
    // 500, 400, 400, 300 get places 1, 2, 2, 4.
    if (i > 0 && record.score != records[i - 1].score) groupStart = at;
    row.visible = true;
    row.place = groupStart + 1;
    row.name = *record.name;
    row.score = record.score;
    row.date = ToDateStr(record, kind);
    // The new score is tested first, so it keeps its own background even when the name is also the
    // player's.
    row.bgType = at == newScoreIdx ? BGType::NewScore : *record.name == userName ? BGType::YourScore : BGType::Normal;
  }
}

std::string RankingRows::ToDateStr(const RankingTestObject::Score& score, Kind kind) {
  const std::string monthDay = TwoDigits(score.month) + "/" + TwoDigits(score.day);
  if (kind == Kind::Player) return "DATE\n" + TwoDigits(score.year) + "/" + monthDay;
  return "DATE\n" + monthDay;
}

std::string RankingRows::ToRankingDuration(Kind kind, const std::string& today) {
  if (kind == Kind::Player) return "";
  const RankingTestObject::DateRange range = RankingTestObject::ToPeriod(PeriodOf(kind), RankingTestObject::ToDateTime(today));
  if (kind == Kind::Dayly || kind == Kind::PrevDayly) return MonthDay(range.first);
  // endExclusive is the first day after the period: for a week from 4 to 10 March it is 11 March,
  // so one day is taken off.
  return MonthDay(range.first) + "-" + MonthDay(DayBefore(range.endExclusive));
}

}  // namespace rw
