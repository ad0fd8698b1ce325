// Date texts, their parts and the ranking periods.
#include "game/controller/RankingTestObject.h"

#include <array>
#include <cstdio>

namespace rw {

namespace {

using namespace std::chrono;

// Reads date texts by fixed character positions into parts or calendar dates, writes dates back as
// text, and works out ranking periods. Every reading path ends in ParseDate: the Score constructor
// and the throwing functions reach it through ParseOrThrow, which turns a refusal into
// DateFormatError. The periods are computed on day counts and year-months, so month and year ends
// need no special case. The day names are indexed by weekday number, so Sunday must stay first.
constexpr std::array<std::string_view, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Both characters must already be known digits and lie inside the text: "07" gives 0 * 10 + 7 = 7.
int TwoDigits(std::string_view s, std::size_t at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); }

bool Fail(std::string* reason, std::string_view dateStr, const char* why) {
  if (reason) *reason = "date text \"" + std::string(dateStr) + "\" " + why;
  return false;
}

// Builds the date without checking it, so parts that have not passed ParseDate can give a day that
// does not exist.
year_month_day FullDate(const RankingTestObject::DateParts& parts) {
  return year{2000 + parts.year} / month{static_cast<unsigned>(parts.month)} / day{static_cast<unsigned>(parts.day)};
}

RankingTestObject::DateParts ParseOrThrow(std::string_view dateStr) {
  std::string reason;
  auto parts = RankingTestObject::ParseDate(dateStr, &reason);
  if (!parts) throw DateFormatError(reason);
  return *parts;
}

}  // namespace

std::optional<RankingTestObject::DateParts> RankingTestObject::ParseDate(std::string_view dateStr, std::string* reason) {
  // Length alone picks the form, 12 characters with a day name or 8 without, and it makes every
  // fixed index used below valid.
  const bool hasDayName = dateStr.size() == kDateFormat.size();
  if (!hasDayName && dateStr.size() != kDateFormat2.size()) {
    Fail(reason, dateStr, "is neither yy/MM/dd nor yy/MM/dd ddd");
    return std::nullopt;
  }
  for (std::size_t at : {0u, 1u, 3u, 4u, 6u, 7u}) {
    if (!IsDigit(dateStr[at])) {
      Fail(reason, dateStr, "has a non-digit where yy/MM/dd needs one");
      return std::nullopt;
    }
  }
  if (dateStr[2] != '/' || dateStr[5] != '/') {
    Fail(reason, dateStr, "is not separated by '/' as yy/MM/dd");
    return std::nullopt;
  }
  DateParts parts{TwoDigits(dateStr, 0), TwoDigits(dateStr, 3), TwoDigits(dateStr, 6), {}};
  // Catches what the digit checks cannot: "23/02/29" is refused because 2023 has no 29 February,
  // while "24/02/29" passes.
  if (!FullDate(parts).ok()) {
    Fail(reason, dateStr, "names no calendar day");
    return std::nullopt;
  }
  if (hasDayName) {
    // This is a view into the caller's text, so the parts must not outlive that text.
    parts.dayOfTheWeek = dateStr.substr(9);
    bool known = false;
    for (auto name : kDayNames) known = known || name == parts.dayOfTheWeek;
    if (dateStr[8] != ' ' || !known) {
      Fail(reason, dateStr, "does not end in a space and a three-letter English day name");
      return std::nullopt;
    }
  }
  return parts;
}

RankingTestObject::Score::Score(std::string userName, int finalScore, std::string today)
    : name(std::move(userName)), score(finalScore) {
  const DateParts parts = ParseOrThrow(today);
  // The day name still points into today, so it is copied before today is moved into registerDate.
  dayOfTheWeek = std::string(parts.dayOfTheWeek);
  year = parts.year;
  month = parts.month;
  day = parts.day;
  registerDate = std::move(today);
}

int RankingTestObject::ToUniqueDate(UniqueDate unique, std::string_view dateStr) {
  const DateParts parts = ParseOrThrow(dateStr);
  switch (unique) {
    case UniqueDate::Year: return parts.year;
    case UniqueDate::Month: return parts.month;
    case UniqueDate::Day: return parts.day;
  }
  return 0;
}

std::string RankingTestObject::ToDayOfTheWeek(std::string_view dateStr) {
  return std::string(ParseOrThrow(dateStr).dayOfTheWeek);
}

std::chrono::year_month_day RankingTestObject::ToDateTime(std::string_view yyMMdd_ddd) {
  // Years are 2000 + the two digits ("05" is 2005, not 205).
  return FullDate(ParseOrThrow(yyMMdd_ddd));
}

std::string_view RankingTestObject::DayName(std::chrono::weekday weekday) { return kDayNames[weekday.c_encoding()]; }

std::string RankingTestObject::ToDateText(std::chrono::year_month_day date, std::string_view format) {
  const int fullYear = static_cast<int>(date.year());
  if (!date.ok() || fullYear < 2000 || fullYear > 2099) throw std::invalid_argument("date outside 2000 to 2099");
  const unsigned mm = static_cast<unsigned>(date.month());
  const unsigned dd = static_cast<unsigned>(date.day());
  // The longest text, "yy/MM/dd ddd", takes 12 characters and the terminator.
  char buffer[16];
  if (format == kDateFormat3) {
    std::snprintf(buffer, sizeof buffer, "%02u/%02u", mm, dd);
  } else if (format == kDateFormat2) {
    std::snprintf(buffer, sizeof buffer, "%02d/%02u/%02u", fullYear % 100, mm, dd);
  } else if (format == kDateFormat) {
    const auto name = DayName(weekday{sys_days{date}});
    std::snprintf(buffer, sizeof buffer, "%02d/%02u/%02u %.3s", fullYear % 100, mm, dd, name.data());
  } else {
    throw std::invalid_argument("unknown date format \"" + std::string(format) + "\"");
  }
  return buffer;
}

RankingTestObject::DateRange RankingTestObject::ToPeriod(Period period, std::chrono::year_month_day today) {
  const sys_days t{today};
  // Steps back to Sunday, whose encoding is 0: Wednesday 15 May 2024 has encoding 3, so the week
  // starts on 12 May and ThisWeek ends before 19 May.
  const sys_days weekStart = t - days{weekday{t}.c_encoding()};
  const year_month thisMonth = today.year() / today.month();
  // Months are shifted as year-months and only then given day 1, so the result is a real date:
  // January 2024 minus one month gives 1 December 2023.
  const auto firstOf = [](year_month ym) { return year_month_day{ym / day{1}}; };
  switch (period) {
    case Period::Today: return {today, year_month_day{t + days{1}}};
    case Period::ThisWeek: return {year_month_day{weekStart}, year_month_day{weekStart + days{7}}};
    case Period::ThisMonth: return {firstOf(thisMonth), firstOf(thisMonth + months{1})};
    case Period::PreviousDay: return {year_month_day{t - days{1}}, today};
    case Period::PreviousWeek: return {year_month_day{weekStart - days{7}}, year_month_day{weekStart}};
    case Period::PreviousMonth: return {firstOf(thisMonth - months{1}), firstOf(thisMonth)};
  }
  return {today, today};
}

}  // namespace rw
