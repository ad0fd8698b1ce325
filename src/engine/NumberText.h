// Floats to and from text, locale-free and the same on every platform: the web toolchain's libc++
// has no floating-point from_chars/to_chars, so its build goes through correctly rounded strtof.
#pragma once

#include <string>
#include <string_view>

namespace rw {

class NumberText {
 public:
  // True when the whole text is one decimal number as std::from_chars reads it (no sign '+', no
  // spaces, no hex), with the nearest float in out.
  static bool ParseFloat(std::string_view text, float& out);
  // The shortest text that reads back as exactly this float.
  static std::string Shortest(float value);
};

}  // namespace rw
