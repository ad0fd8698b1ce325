// ServerDate: the server's calendar day in its configured time zone, written as "yy/MM/dd ddd".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rw {

struct CivilDate {
  int year = 1970;
  int month = 1;
  int day = 1;
  bool operator==(const CivilDate&) const = default;
};

class ServerDate {
public:
  struct Moment {
    std::string today;       // "yy/MM/dd ddd"
    std::string yesterday;   // the day before, same form
    int secondsSinceMidnight = 0;
  };

  // zone: "UTC", a fixed offset ("+09:00", "-0530", "UTC+9") or an IANA name ("Asia/Tokyo").
  // Throws std::invalid_argument for anything else.
  explicit ServerDate(const std::string& zone);

  Moment At(std::int64_t unixSeconds) const;

  static std::string Format(const CivilDate& date);
  static std::int64_t ToDays(const CivilDate& date);
  static CivilDate FromDays(std::int64_t days);
  static int DayOfWeek(const CivilDate& date);  // Sunday = 0
  static std::string IsoTime(std::int64_t unixMs);  // "2026-12-23T13:11:23.123Z"
  static std::string HttpDate(std::int64_t unixSeconds);  // "Wed, 23 Dec 2026 13:11:23 GMT"
  // Reads the three forms HTTP allows (IMF-fixdate, RFC 850, asctime); nullopt for anything else.
  static std::optional<std::int64_t> ParseHttpDate(std::string_view text);

private:
  bool _isFixed = true;
  int _offsetSeconds = 0;
  std::string _zoneName;
};

}  // namespace rw
