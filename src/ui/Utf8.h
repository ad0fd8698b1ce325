// UTF-8 helpers for text widgets: stepping code points and counting UTF-16 code units (the unit
// name limits are counted in).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rw {

class Utf8 {
 public:
  // Decodes the code point at i and moves i past it; a broken byte decodes as U+FFFD, one byte long.
  static char32_t Next(std::string_view s, size_t& i);
  static size_t CodePoints(std::string_view s);
  static size_t Utf16Units(std::string_view s);
  // The longest prefix (whole code points) of at most maxUnits UTF-16 code units, in bytes.
  static size_t PrefixWithinUtf16(std::string_view s, size_t maxUnits);
  // Byte offset of the code point before the one at i (0 at the start).
  static size_t Previous(std::string_view s, size_t i);
  // Scripts written without spaces, where a line may break between any two characters.
  static bool BreaksAnywhere(char32_t c);
};

}  // namespace rw
