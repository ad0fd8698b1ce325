// ServerDate: the "yy/MM/dd ddd" texts, calendar arithmetic and time zones.
#include "ServerDate.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace rw {
namespace {

std::int64_t UnixAt(const CivilDate& date, int hour, int minute) {
  return ServerDate::ToDays(date) * 86400 + hour * 3600 + minute * 60;
}

TEST(ServerDate, FormatsDaysWithEnglishDayNames) {
  const std::pair<CivilDate, const char*> cases[] = {
      {{2018, 1, 7}, "18/01/07 Sun"},   {{2024, 2, 29}, "24/02/29 Thu"}, {{2026, 12, 26}, "26/12/26 Sat"},
      {{2027, 1, 1}, "27/01/01 Fri"},   {{2000, 3, 1}, "00/03/01 Wed"},  {{1970, 1, 1}, "70/01/01 Thu"},
      {{2100, 2, 28}, "00/02/28 Sun"},
  };
  for (const auto& [date, text] : cases) {
    EXPECT_EQ(ServerDate::Format(date), text);
    EXPECT_EQ(ServerDate::FromDays(ServerDate::ToDays(date)), date) << text;
  }
  EXPECT_EQ(ServerDate::ToDays({2024, 3, 1}) - ServerDate::ToDays({2024, 2, 28}), 2);
  EXPECT_EQ(ServerDate::ToDays({2023, 3, 1}) - ServerDate::ToDays({2023, 2, 28}), 1);
  EXPECT_EQ(ServerDate::ToDays({2027, 1, 1}) - ServerDate::ToDays({2026, 12, 31}), 1);
}

TEST(ServerDate, TodayFollowsTheZone) {
  struct Case {
    const char* zone;
    int hour;
    int minute;
    const char* today;
    const char* yesterday;
    int secondsSinceMidnight;
  };
  const CivilDate day{2026, 12, 31};
  const Case cases[] = {
      {"UTC", 23, 59, "26/12/31 Thu", "26/12/30 Wed", 86340},
      {"+09:00", 15, 0, "27/01/01 Fri", "26/12/31 Thu", 0},
      {"UTC+9", 14, 59, "26/12/31 Thu", "26/12/30 Wed", 86340},
      {"-0530", 5, 29, "26/12/30 Wed", "26/12/29 Tue", 86340},
      {"Asia/Tokyo", 15, 10, "27/01/01 Fri", "26/12/31 Thu", 600},
      {"America/New_York", 4, 0, "26/12/30 Wed", "26/12/29 Tue", 23 * 3600},
  };
  for (const auto& c : cases) {
    const auto moment = ServerDate(c.zone).At(UnixAt(day, c.hour, c.minute));
    EXPECT_EQ(moment.today, c.today) << c.zone;
    EXPECT_EQ(moment.yesterday, c.yesterday) << c.zone;
    EXPECT_EQ(moment.secondsSinceMidnight, c.secondsSinceMidnight) << c.zone;
  }
  for (const char* bad : {"Mars/Olympus", "../etc/passwd", "/etc/localtime", "+25:00", "UTC+1x"}) {
    EXPECT_THROW(ServerDate{bad}, std::invalid_argument) << bad;
  }
}

TEST(ServerDate, IsoTimesAreUtcWithMilliseconds) {
  EXPECT_EQ(ServerDate::IsoTime(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(ServerDate::IsoTime(UnixAt({2024, 2, 29}, 13, 5) * 1000 + 42), "2024-02-29T13:05:00.042Z");
}

TEST(ServerDate, HttpDatesAreWrittenInOneFormAndReadInAllThree) {
  const std::int64_t moment = UnixAt({1994, 11, 6}, 8, 49) + 37;
  EXPECT_EQ(ServerDate::HttpDate(moment), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(ServerDate::HttpDate(UnixAt({2028, 2, 29}, 0, 0)), "Tue, 29 Feb 2028 00:00:00 GMT");
  for (const char* text : {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994"}) {
    EXPECT_EQ(ServerDate::ParseHttpDate(text), moment) << text;
  }
  EXPECT_EQ(ServerDate::ParseHttpDate(ServerDate::HttpDate(UnixAt({2031, 12, 31}, 23, 59))), UnixAt({2031, 12, 31}, 23, 59));
  for (const char* bad : {"", "yesterday", "Sun, 06 Nov 1994 08:49:37", "Sun, 06 Nov 1994 08:49:37 GMT junk",
                          "Sun, 06 Foo 1994 08:49:37 GMT", "Sun, 32 Nov 1994 08:49:37 GMT", "Sun, 06 Nov 1994 25:49:37 GMT"}) {
    EXPECT_FALSE(ServerDate::ParseHttpDate(bad)) << bad;
  }
}

}  // namespace
}  // namespace rw
