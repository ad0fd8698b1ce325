// The rules a ranking name must pass before registration: at most 10 UTF-16 code units, and none
// of the 47 forbidden words anywhere in it (ASCII letters compared without regard to case).
#pragma once

#include <array>
#include <string_view>

namespace rw {

class NameCheck {
 public:
  static constexpr int kMaxNameLength = 10;
  static const std::array<std::string_view, 47> kNGWords;

  // True when the name contains a forbidden word.
  static bool CheckNGName(std::string_view userName);
  // Length as the name dialog counts it; invalid UTF-8 counts one unit per stray byte.
  static int Utf16Length(std::string_view utf8);
  static bool IsTooLong(std::string_view userName) { return Utf16Length(userName) > kMaxNameLength; }
};

}  // namespace rw
