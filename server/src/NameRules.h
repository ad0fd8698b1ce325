// NameRules: what a player name may be — length in UTF-16 units, the forbidden words, the case-free key.
#pragma once

#include <string>
#include <string_view>

namespace rw {

class NameRules {
public:
  static constexpr int kMaxNameLength = 10;  // UTF-16 code units, as the game counts them

  // UTF-16 length of a UTF-8 text, or -1 when the text is not valid UTF-8.
  static int Utf16Length(std::string_view utf8);

  // True when the name contains one of the game's forbidden words (ASCII letters compared without case).
  static bool CheckNGName(std::string_view userName);

  // The name as compared for uniqueness: ASCII and full-width Latin letters folded to lower case.
  static std::string NameKey(std::string_view userName);
};

}  // namespace rw
