// ServerDate: calendar arithmetic on days since 1970 and local dates in a fixed or named zone.
#include "ServerDate.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string_view>

namespace rw {

namespace {

// Turns unix times into calendar days and clock readings and back, with a count of days since
// 1970-01-01 as the common form. The constructor settles whether the zone is a fixed offset or a
// named one; At then adds that offset or asks the C library for the one in force at that instant.
// Format, IsoTime and HttpDate write out what FromDays yields, and ParseHttpDate comes back
// through ToDays. Named zones borrow the process's TZ variable, so those lookups run one at a
// time.
constexpr const char* kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int MonthNumber(const char* name) {
  for (int i = 0; i < 12; ++i) {
    if (std::string_view(name) == kMonthNames[i]) return i + 1;
  }
  return 0;
}

// Parses "+09:00", "-0530", "+9" (after an optional "UTC"/"GMT"); false when it is not an offset.
bool ParseOffset(std::string text, int& seconds) {
  if (text.rfind("UTC", 0) == 0 || text.rfind("GMT", 0) == 0) text = text.substr(3);
  // A bare "UTC" or "GMT" ends up here, and so does an empty zone setting: both mean offset 0.
  if (text.empty()) {
    seconds = 0;
    return true;
  }
  if (text[0] != '+' && text[0] != '-') return false;
  const int sign = text[0] == '-' ? -1 : 1;
  std::string digits;
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == ':') continue;
    if (text[i] < '0' || text[i] > '9') return false;
    digits += text[i];
  }
  int hours = 0;
  int minutes = 0;
  // One or two digits are hours and four are hours with minutes, so "-0530" gives -(5 * 3600 + 30
  // * 60) = -19800, while three digits are refused.
  if (digits.size() == 1 || digits.size() == 2) {
    hours = std::stoi(digits);
  } else if (digits.size() == 4) {
    hours = std::stoi(digits.substr(0, 2));
    minutes = std::stoi(digits.substr(2));
  } else {
    return false;
  }
  if (hours > 14 || minutes > 59) return false;
  seconds = sign * (hours * 3600 + minutes * 60);
  return true;
}

bool IsZoneName(const std::string& name) {
  // The name becomes part of a file path, so it must not be able to lead out of the zoneinfo
  // directory.
  if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '/' || c == '_' || c == '-' || c == '+';
    if (!ok) return false;
  }
  std::error_code error;
  // With the error code overload a missing entry gives false instead of an exception.
  return std::filesystem::is_regular_file("/usr/share/zoneinfo/" + name, error);
}

// localtime_r reads the process-wide TZ, so named zones swap it under one lock.
std::mutex s_zoneLock;

}  // namespace

ServerDate::ServerDate(const std::string& zone) {
  if (ParseOffset(zone, _offsetSeconds)) return;
  if (!IsZoneName(zone)) throw std::invalid_argument("unknown time zone \"" + zone + "\"");
  _isFixed = false;
  _zoneName = zone;
}

ServerDate::Moment ServerDate::At(std::int64_t unixSeconds) const {
  std::int64_t localSeconds = unixSeconds + _offsetSeconds;
  if (!_isFixed) {
    std::lock_guard lock(s_zoneLock);
    const char* previous = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned.
    const std::string saved = previous ? previous : "";
    setenv("TZ", _zoneName.c_str(), 1);
    tzset();
    std::tm local{};
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    localtime_r(&t, &local);
    // An unset TZ is restored as unset, because an empty value would select UTC instead of the
    // system's zone.
    if (previous) {
      setenv("TZ", saved.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
    // tm_gmtoff already includes daylight saving time at this instant, so the zone's rules need no
    // further handling.
    localSeconds = unixSeconds + local.tm_gmtoff;
  }
  std::int64_t days = localSeconds / 86400;
  std::int64_t rest = localSeconds % 86400;
  // Division truncates toward zero, so times before 1970 are moved to the day they fall in: -1
  // gives day -1 and 86399 seconds.
  if (rest < 0) {
    rest += 86400;
    days -= 1;
  }
  Moment moment;
  moment.today = Format(FromDays(days));
  moment.yesterday = Format(FromDays(days - 1));
  moment.secondsSinceMidnight = static_cast<int>(rest);
  return moment;
}

std::string ServerDate::Format(const CivilDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d %s", ((date.year % 100) + 100) % 100, date.month,
                date.day, kDayNames[DayOfWeek(date)]);
  return text;
}

// Howard Hinnant's days-from-civil and civil-from-days.
std::int64_t ServerDate::ToDays(const CivilDate& date) {
  // Years are counted from March so that the leap day comes last; January and February therefore
  // belong to the year before. For 1970-01-01 this gives y 1969, era 4, yoe 369, doy 306 and doe
  // 135080, and 4 * 146097 + 135080 - 719468 = 0.
  const std::int64_t y = date.month <= 2 ? date.year - 1 : date.year;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (date.month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate ServerDate::FromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  // Takes out the leap days passed so far, so that dividing by 365 yields a year from 0 to 399
  // even on the last day of a leap year.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  CivilDate date;
  date.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = static_cast<int>(yoe + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

int ServerDate::DayOfWeek(const CivilDate& date) {
  const std::int64_t days = ToDays(date);  // 1970-01-01 was a Thursday
  // The remainder can be as low as -6, so 11 (4 for Thursday plus 7) keeps the sum positive: day 0
  // gives 4, day -1 gives 3.
  return static_cast<int>(((days % 7) + 11) % 7);
}

std::string ServerDate::IsoTime(std::int64_t unixMs) {
  std::int64_t days = unixMs / 86'400'000;
  std::int64_t rest = unixMs % 86'400'000;
  if (rest < 0) {
    rest += 86'400'000;
    days -= 1;
  }
  const CivilDate date = ServerDate::FromDays(days);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.year, date.month, date.day,
                static_cast<int>(rest / 3'600'000), static_cast<int>(rest / 60'000 % 60),
                static_cast<int>(rest / 1000 % 60), static_cast<int>(rest % 1000));
  return text;
}

std::string ServerDate::HttpDate(std::int64_t unixSeconds) {
  std::int64_t days = unixSeconds / 86400;
  std::int64_t rest = unixSeconds % 86400;
  if (rest < 0) {
    rest += 86400;
    days -= 1;
  }
  const CivilDate date = FromDays(days);
  char text[40];
  std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDayNames[DayOfWeek(date)], date.day,
                kMonthNames[date.month - 1], date.year, static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                static_cast<int>(rest % 60));
  return text;
}

std::optional<std::int64_t> ServerDate::ParseHttpDate(std::string_view text) {
  if (text.size() > 64) return std::nullopt;
  const std::string copy(text);
  char weekday[16] = {};
  char month[4] = {};
  int day = 0;
  int year = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int used = 0;
  // %n is not counted among the seven conversions and is reached only after the closing "GMT"
  // matched; otherwise used stays 0 and the length check below refuses the text, as it does with
  // trailing characters.
  const bool fixdate = std::sscanf(copy.c_str(), "%3s, %2d %3s %4d %2d:%2d:%2d GMT%n", weekday, &day, month, &year,
                                   &hour, &minute, &second, &used) == 7;
  const bool rfc850 = !fixdate && std::sscanf(copy.c_str(), "%15[A-Za-z], %2d-%3s-%2d %2d:%2d:%2d GMT%n", weekday,
                                              &day, month, &year, &hour, &minute, &second, &used) == 7;
  const bool asctime = !fixdate && !rfc850 && std::sscanf(copy.c_str(), "%3s %3s %2d %2d:%2d:%2d %4d%n", weekday, month,
                                                          &day, &hour, &minute, &second, &year, &used) == 7;
  if ((!fixdate && !rfc850 && !asctime) || used != static_cast<int>(copy.size())) return std::nullopt;
  // RFC 850 years have two digits: 70-99 are the 1900s.
  if (rfc850) year += year < 70 ? 2000 : 1900;
  const int monthNumber = MonthNumber(month);
  // Second 60 is let through for leap seconds and runs on into the next minute.
  if (monthNumber == 0 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  return ToDays({year, monthNumber, day}) * 86400 + hour * 3600 + minute * 60 + second;
}

}  // namespace rw
