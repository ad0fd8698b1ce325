// NameRules: what a player name may be, one rule for the game's name dialog and the ranking server:
// length in UTF-16 units, the forbidden words, the characters a name may hold (NameCharacters.cpp),
// the case-free key.
// Plain C++ with no dependencies, so the web build links it too.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace rw {

class NameRules {
public:
  static constexpr int kMaxNameLength = 10;  // UTF-16 code units, as the game counts them
  static const std::array<std::string_view, 47> kNGWords;

  // UTF-16 length of a UTF-8 text, or -1 when the text is not valid UTF-8.
  static int Utf16Length(std::string_view utf8);
  static bool IsTooLong(std::string_view userName) { return Utf16Length(userName) > kMaxNameLength; }

  // True when the name contains one of the game's forbidden words (ASCII letters compared without case).
  static bool CheckNGName(std::string_view userName);

  // True when the name is not valid UTF-8, holds a control or format character (Unicode categories
  // Cc and Cf: NUL, newline, DEL, U+200B, U+202E, ...), or is empty or made only of spaces
  // (category Zs, U+3000 included). Such names would look like someone else's on the boards; nothing is trimmed.
  static bool HasBadCharacters(std::string_view userName);

  // True when the name holds a character the game's faces cannot draw (an emoji, Hangul, a rare
  // kanji, ...; control characters and broken UTF-8 too): it would show as a box on every board.
  // Ask HasBadCharacters first, so a bad name gets its own notice.
  static bool HasUndrawableCharacters(std::string_view userName);
  // Whether a name may hold the character: one of the table scripts/name-characters.py writes.
  static bool IsNameCharacter(char32_t c);

  // The name as compared for uniqueness: ASCII and full-width Latin letters folded to lower case.
  static std::string NameKey(std::string_view userName);
};

}  // namespace rw
