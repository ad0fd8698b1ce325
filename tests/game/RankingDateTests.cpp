// Ranking record, date texts and the six ranking periods.
#include <gtest/gtest.h>

#include "game/controller/RankingTestObject.h"

namespace rw {
namespace {

using namespace std::chrono;
using R = RankingTestObject;

// The weekday is optional and comes back as an empty text when missing. The separate parts keep
// the two-digit year, while ToDateTime adds 2000, so "99/12/31" is in 2099 and not in 1999.
TEST(RankingDateTest, WellFormedTextsGiveTheirParts) {
  const struct {
    const char* text;
    int year, month, day;
    const char* dayName;
    year_month_day date;
  } cases[] = {
      {"18/05/06 Sun", 18, 5, 6, "Sun", 2018y / May / 6},
      {"18/05/06", 18, 5, 6, "", 2018y / May / 6},
      {"05/03/01 Tue", 5, 3, 1, "Tue", 2005y / March / 1},  // 2005, not the year 205
      {"28/02/29 Tue", 28, 2, 29, "Tue", 2028y / February / 29},
      {"99/12/31", 99, 12, 31, "", 2099y / December / 31},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(R::ToUniqueDate(R::UniqueDate::Year, c.text), c.year);
    EXPECT_EQ(R::ToUniqueDate(R::UniqueDate::Month, c.text), c.month);
    EXPECT_EQ(R::ToUniqueDate(R::UniqueDate::Day, c.text), c.day);
    EXPECT_EQ(R::ToDayOfTheWeek(c.text), c.dayName);
    EXPECT_EQ(R::ToDateTime(c.text), c.date);
  }
}

// The form is strict: two digits for each part, slashes between them, and at most one space
// followed by a known weekday with a capital first letter. The calendar is checked too. 27/02/29
// is refused because 2027 is no leap year, although 28/02/29 is valid.
TEST(RankingDateTest, MalformedTextsAreRefused) {
  const char* cases[] = {"",           "18/5/6",        "18-05-06",      "18/05/06Sun",  "18/05/06 Sunday",
                         "18/05/06 sun", "18/13/01",    "18/02/30 Fri",  "27/02/29",     "ab/cd/ef",
                         "18/05/06 Xyz", " 18/05/06",   "18/05/0x",      "18/05/06\tSun"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // ParseDate reports a bad text by returning no value, while the other functions throw. Because
    // the Score constructor throws as well, it cannot produce a record with a date that does not
    // parse.
    EXPECT_FALSE(R::ParseDate(text).has_value());
    EXPECT_THROW(R::ToDateTime(text), DateFormatError);
    EXPECT_THROW(R::ToUniqueDate(R::UniqueDate::Day, text), DateFormatError);
    EXPECT_THROW(R::Score("A", 1, text), DateFormatError);
  }
  std::string reason;
  // The second argument is optional, as the loop above shows. When given, it receives a message
  // that contains the refused text.
  R::ParseDate("18/13/01", &reason);
  EXPECT_NE(reason.find("18/13/01"), std::string::npos);
}

// The original text is kept next to the parts taken from it, and the year stays at two digits, 18
// for 2018.
TEST(RankingDateTest, ScoreRecordKeepsTheTextAndItsParts) {
  const R::Score s("Mika", 12345, "18/05/12 Sat");
  EXPECT_EQ(s.name, "Mika");
  EXPECT_EQ(s.score, 12345);
  EXPECT_EQ(s.registerDate, "18/05/12 Sat");
  EXPECT_EQ(s.dayOfTheWeek, "Sat");
  EXPECT_EQ(s.year, 18);
  EXPECT_EQ(s.month, 5);
  EXPECT_EQ(s.day, 12);
  EXPECT_FALSE(s.IsEmpty());
  EXPECT_TRUE(R::Score().IsEmpty());
}

// The weekday is worked out from the date, and single digits are padded, so 2 January 2005 becomes
// "05/01/02 Sun". The padding is what lets texts be compared as dates.
TEST(RankingDateTest, DatesAreWrittenInTheThreeFormats) {
  EXPECT_EQ(R::ToDateText(2026y / December / 23, R::kDateFormat), "26/12/23 Wed");
  EXPECT_EQ(R::ToDateText(2026y / December / 23, R::kDateFormat2), "26/12/23");
  EXPECT_EQ(R::ToDateText(2026y / December / 23, R::kDateFormat3), "12/23");
  EXPECT_EQ(R::ToDateText(2005y / January / 2, R::kDateFormat), "05/01/02 Sun");
  // Two digits can only stand for years from 2000 on. Written as "99/12/31", this date would read
  // back as 2099, so it is refused.
  EXPECT_THROW(R::ToDateText(1999y / December / 31, R::kDateFormat2), std::invalid_argument);
  EXPECT_THROW(R::ToDateText(2026y / December / 23, "dd.MM.yy"), std::invalid_argument);
  // A written text reads back as the same day.
  for (auto d = sys_days{2027y / December / 25}; d < sys_days{2028y / March / 3}; d += days{1}) {
    // The days run from 25 December 2027 to 2 March 2028 and so cross a new year and a 29
    // February, where an error in the calendar arithmetic would show.
    EXPECT_EQ(R::ToDateTime(R::ToDateText(year_month_day{d}, R::kDateFormat)), year_month_day{d});
  }
}

// A period is given as its first day and the day after its last, so neighbouring periods meet
// without a gap or an overlap. Weeks start on Sunday: for Saturday 12 May 2018 this week runs from
// 6 May up to but not including 13 May, and the previous week ends where this one begins.
TEST(RankingDateTest, PeriodsCoverCalendarDays) {
  using P = R::Period;
  const struct {
    const char* name;
    year_month_day today;
    P period;
    year_month_day first, end;
  } cases[] = {
      {"week of a Sunday starts that day", 2018y / May / 6, P::ThisWeek, 2018y / May / 6, 2018y / May / 13},
      {"week of a Saturday started six days before", 2018y / May / 12, P::ThisWeek, 2018y / May / 6, 2018y / May / 13},
      {"previous week of a Saturday", 2018y / May / 12, P::PreviousWeek, 2018y / April / 29, 2018y / May / 6},
      {"week across the new year", 2027y / January / 1, P::ThisWeek, 2026y / December / 27, 2027y / January / 3},
      {"December ends before January", 2026y / December / 23, P::ThisMonth, 2026y / December / 1, 2027y / January / 1},
      {"previous month of January is December", 2027y / January / 15, P::PreviousMonth, 2026y / December / 1,
       2027y / January / 1},
      {"leap February", 2028y / February / 10, P::ThisMonth, 2028y / February / 1, 2028y / March / 1},
      {"day before March 1st of a leap year", 2028y / March / 1, P::PreviousDay, 2028y / February / 29, 2028y / March / 1},
      {"previous month of March in a leap year", 2028y / March / 31, P::PreviousMonth, 2028y / February / 1,
       2028y / March / 1},
      {"today", 2026y / December / 31, P::Today, 2026y / December / 31, 2027y / January / 1},
      {"day before New Year's Day", 2027y / January / 1, P::PreviousDay, 2026y / December / 31, 2027y / January / 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto range = R::ToPeriod(c.period, c.today);
    EXPECT_EQ(range.first, c.first);
    EXPECT_EQ(range.endExclusive, c.end);
  }
  // The last day of a leap February is the 29th.
  const auto feb = R::ToPeriod(P::ThisMonth, 2028y / February / 10);
  // Stepping back one day from the excluded end, 1 March, gives the last day of the month without
  // a table of month lengths.
  EXPECT_EQ(year_month_day{sys_days{feb.endExclusive} - days{1}}, 2028y / February / 29);
}

// The server compares dates as texts, so the bounds must work on strings that carry a weekday.
// "18/05/06" is a prefix of "18/05/06 Sun" and sorts before it, which keeps the first day in. In
// the same way "18/05/13 Sun" sorts after "18/05/13", which keeps the end day out.
TEST(RankingDateTest, TextBoundsIncludeTheFirstDayAndExcludeTheEndDay) {
  const auto week = R::ToPeriod(R::Period::ThisWeek, 2018y / May / 12);
  const std::string from = R::ToDateText(week.first, R::kDateFormat2);
  const std::string to = R::ToDateText(week.endExclusive, R::kDateFormat2);
  auto inside = [&](const std::string& t) { return from <= t && t < to; };
  EXPECT_TRUE(inside("18/05/06 Sun"));
  EXPECT_TRUE(inside("18/05/12 Sat"));
  EXPECT_FALSE(inside("18/05/13 Sun"));
  EXPECT_FALSE(inside("18/05/05 Sat"));
}

}  // namespace
}  // namespace rw
