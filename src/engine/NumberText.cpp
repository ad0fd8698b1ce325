// std::from_chars/to_chars where the library has them for floats, else strtof and snprintf.
#include "engine/NumberText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rw {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

// Converts floats to and from text with from_chars and to_chars where the library has them, and
// otherwise with strtof and snprintf behind extra checks. Either way a parse succeeds only when
// the whole text is used up.
bool NumberText::ParseFloat(std::string_view text, float& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

std::string NumberText::Shortest(float value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

#else

bool NumberText::ParseFloat(std::string_view text, float& out) {
  // strtof takes more than from_chars does (spaces, '+', hex): let through only what both read.
  if (text.empty() || text.size() > 64) return false;
  const size_t digits = text.front() == '-' ? 1 : 0;
  // A lone "-" stops here, before text[digits] would read past the end.
  if (digits == text.size()) return false;
  const char first = text[digits];
  if (first == '+' || first == ' ') return false;
  for (char c : text) {
    if (c == 'x' || c == 'X' || c == ' ' || c == '\t' || c == '\n') return false;
  }
  // strtof needs a terminated string; 65 bytes hold the 64 characters allowed above plus the null.
  char buffer[65];
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = '\0';
  char* end = nullptr;
  const float value = std::strtof(buffer, &end);
  if (end != buffer + text.size()) return false;
  out = value;
  return true;
}

std::string NumberText::Shortest(float value) {
  char buffer[32];
  // Nine significant digits bring back any finite float, so the loop stops at the first precision
  // that does: 0.1f at 1, 16777216 at 8.
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(buffer, nullptr) == value) break;
  }
  return buffer;
}

#endif

}  // namespace rw
