// NameRules: UTF-8 walking, the forbidden-word list and the case-free key of a player name.
#include "NameRules.h"

#include <array>

namespace rw {

namespace {

// The game's list, in its order; "206" and "２０５" are paired exactly as the game pairs them.
constexpr std::array<std::string_view, 47> kForbiddenWords = {
    "姦", "淫", "猥", "嬲", "レイプ", "ﾚｲﾌﾟ", "れいぷ", "セックス", "ｾｯｸｽ", "せっくす", "フェラ", "ﾌｪﾗ",
    "ふぇら", "アナル", "ｱﾅﾙ", "あなる", "マンコ", "ﾏﾝｺ", "まんこ", "オナニ", "ｵﾅﾆ", "おなに",
    "マスターベーション", "ﾏｽﾀｰﾍﾞｰｼｮﾝ", "ますたーべーしょん", "ペニス", "ﾍﾟﾆｽ", "ぺにす", "プッシー",
    "ﾌﾟｯｼｰ", "ぷっしー", "ass", "ASS", "fuck", "FUCK", "shit", "SHIT", "pussy", "PUSSY", "penis",
    "PENIS", "072", "０７２", "206", "２０５", "310", "３１０"};

// Works on ASCII alone and ignores the locale. Every byte of a multi-byte UTF-8 character is 0x80
// or above, so folding byte by byte cannot damage one.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string FoldAsciiText(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = FoldAscii(c);
  return folded;
}

}  // namespace

// Decodes one character per turn: the lead byte tells how many continuation bytes follow, and each
// adds six bits. あ (E3 81 82) becomes U+3042 and counts 1; 😀 (F0 9F 98 80) becomes U+1F600 and
// counts 2. Empty text gives 0.
int NameRules::Utf16Length(std::string_view utf8) {
  int units = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    size_t extra = 0;
    unsigned int codePoint = 0;
    if (lead < 0x80) {
      codePoint = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      codePoint = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      codePoint = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      codePoint = lead & 0x07;
    } else {
      return -1;
    }
    // A character cut off by the end of the text is refused here, before the loop below could read
    // past it.
    if (i + extra >= utf8.size()) return -1;
    for (size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return -1;
      codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Indexed by the number of continuation bytes, this refuses encodings longer than needed: C0
    // 80 decodes to 0, below the 0x80 that two bytes must reach.
    static constexpr unsigned int kMinForLength[4] = {0, 0x80, 0x800, 0x10000};
    if (codePoint < kMinForLength[extra] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      return -1;
    }
    units += codePoint >= 0x10000 ? 2 : 1;
    i += extra + 1;
  }
  return units;
}

bool NameRules::CheckNGName(std::string_view userName) {
  const std::string name = FoldAsciiText(userName);
  for (std::string_view word : kForbiddenWords) {
    // A word counts anywhere in the name, so "Bass" is caught by "ass".
    if (name.find(FoldAsciiText(word)) != std::string::npos) return true;
  }
  return false;
}

std::string NameRules::NameKey(std::string_view userName) {
  std::string key;
  key.reserve(userName.size());
  for (size_t i = 0; i < userName.size(); ++i) {
    const auto c = static_cast<unsigned char>(userName[i]);
    // Full-width Ａ..Ｚ are EF BC A1..BA; their small forms are EF BD 81..9A.
    if (c == 0xEF && i + 2 < userName.size() && static_cast<unsigned char>(userName[i + 1]) == 0xBC) {
      const auto third = static_cast<unsigned char>(userName[i + 2]);
      // Other characters that begin with EF BC, such as the full-width digit ０ (EF BC 90), fall
      // through and are copied byte by byte.
      if (third >= 0xA1 && third <= 0xBA) {
        key += static_cast<char>(0xEF);
        key += static_cast<char>(0xBD);
        // For Ｂ, 0xA2 - 0xA1 + 0x81 = 0x82, which is ｂ. The width is kept, so ｂ and ASCII b remain
        // different keys.
        key += static_cast<char>(third - 0xA1 + 0x81);
        i += 2;
        continue;
      }
    }
    key += FoldAscii(static_cast<char>(c));
  }
  return key;
}

}  // namespace rw
