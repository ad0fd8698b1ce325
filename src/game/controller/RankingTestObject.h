// The ranking record and the date texts that travel with it: "yy/MM/dd ddd" and its two short
// forms, the parts cut out of them, and the six ranking periods on calendar dates (weeks run Sunday
// to Saturday). Plain standard C++ with no game dependency. The ranking server has its own date
// code (server/src/ServerDate, the server's day in "yy/MM/dd ddd"): the two must agree on that form.
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rw {

// A date text that is not "yy/MM/dd" or "yy/MM/dd ddd" naming a real day.
class DateFormatError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class RankingTestObject {
 public:
  static constexpr std::string_view kDateFormat = "yy/MM/dd ddd";
  static constexpr std::string_view kDateFormat2 = "yy/MM/dd";
  static constexpr std::string_view kDateFormat3 = "MM/dd";

  enum class UniqueDate { Year = 0, Month = 1, Day = 2 };

  enum class Period { Today, ThisWeek, ThisMonth, PreviousDay, PreviousWeek, PreviousMonth };

  // Days [first, endExclusive): a period's scores are those whose date text t satisfies
  // DateText(first, kDateFormat2) <= t < DateText(endExclusive, kDateFormat2).
  struct DateRange {
    std::chrono::year_month_day first;
    std::chrono::year_month_day endExclusive;
    bool operator==(const DateRange&) const = default;
  };

  // One ranking entry. A default record (no name, score 0) is an empty slot.
  struct Score {
    std::optional<std::string> name;
    int score = 0;
    std::string registerDate;
    std::string dayOfTheWeek;
    int year = 0;
    int month = 0;
    int day = 0;

    Score() = default;
    // Throws DateFormatError when today is not a well-formed full date text.
    Score(std::string userName, int finalScore, std::string today);
    bool IsEmpty() const { return !name.has_value(); }
    bool operator==(const Score&) const = default;
  };

  // The parts of a date text, after checking its form and that the day exists.
  struct DateParts {
    int year = 0;  // two digits, 0 to 99
    int month = 0;
    int day = 0;
    std::string_view dayOfTheWeek;  // empty for the "yy/MM/dd" form
  };

  // nullopt when the text is not well formed; with a reason when one is asked for.
  static std::optional<DateParts> ParseDate(std::string_view dateStr, std::string* reason = nullptr);

  // The functions below throw DateFormatError for a text that ParseDate refuses.
  static int ToUniqueDate(UniqueDate unique, std::string_view dateStr);
  static std::string ToDayOfTheWeek(std::string_view dateStr);
  static std::chrono::year_month_day ToDateTime(std::string_view yyMMdd_ddd);

  // Writes a date in one of the three formats; throws std::invalid_argument for another format or
  // a date outside 2000 to 2099 (two-digit years could not order it).
  static std::string ToDateText(std::chrono::year_month_day date, std::string_view format);
  // English three-letter day names, Sunday first: the same set on the device and the server.
  static std::string_view DayName(std::chrono::weekday weekday);

  static DateRange ToPeriod(Period period, std::chrono::year_month_day today);
};

}  // namespace rw
