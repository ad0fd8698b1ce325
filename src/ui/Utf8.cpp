// UTF-8 decoding.
#include "ui/Utf8.h"

namespace rw {

// Next decodes one code point and advances the caller's index, which must be below the string's
// size. Both counts and the prefix cut walk the text through it, so they treat broken bytes alike.
char32_t Utf8::Next(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xe ? 3 : (b0 >> 3) == 0x1e ? 4 : 0;
  if (length == 0 || i + size_t(length) > s.size()) {
    ++i;
    return 0xfffd;
  }
  char32_t c = length == 1 ? b0 : length == 2 ? (b0 & 0x1f) : length == 3 ? (b0 & 0x0f) : (b0 & 0x07);
  for (int k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + size_t(k)]);
    // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh: E3 41
    // 42 gives U+FFFD, A, B.
    if ((b >> 6) != 0x2) {
      ++i;
      return 0xfffd;
    }
    c = (c << 6) | (b & 0x3f);
  }
  i += size_t(length);
  return c;
}

size_t Utf8::CodePoints(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) Next(s, i);
  return n;
}

size_t Utf8::Utf16Units(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) n += Next(s, i) >= 0x10000 ? 2 : 1;
  return n;
}

size_t Utf8::PrefixWithinUtf16(std::string_view s, size_t maxUnits) {
  size_t units = 0, i = 0;
  while (i < s.size()) {
    size_t at = i;
    size_t add = Next(s, i) >= 0x10000 ? 2 : 1;
    // Stops before a surrogate pair that would not fit: U+1F600 with maxUnits 1 returns 0.
    if (units + add > maxUnits) return at;
    units += add;
  }
  return s.size();
}

size_t Utf8::Previous(std::string_view s, size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && (static_cast<unsigned char>(s[i]) >> 6) == 0x2) --i;
  return i;
}

bool Utf8::BreaksAnywhere(char32_t c) {
  return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xff00 && c <= 0xffef) ||
         (c >= 0x20000 && c <= 0x2fa1f);
}

}  // namespace rw
