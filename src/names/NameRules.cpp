// NameRules: UTF-8 walking, the forbidden-word list, the character classes a name may not use and
// the case-free key of a player name.
#include "names/NameRules.h"

#include <algorithm>

namespace rw {

// The game's list, in its order; "206" and "２０５" are paired exactly as the game pairs them.
const std::array<std::string_view, 47> NameRules::kNGWords = {
    "姦", "淫", "猥", "嬲",
    "レイプ", "ﾚｲﾌﾟ", "れいぷ",
    "セックス", "ｾｯｸｽ", "せっくす",
    "フェラ", "ﾌｪﾗ", "ふぇら",
    "アナル", "ｱﾅﾙ", "あなる",
    "マンコ", "ﾏﾝｺ", "まんこ",
    "オナニ", "ｵﾅﾆ", "おなに",
    "マスターベーション", "ﾏｽﾀｰﾍﾞｰｼｮﾝ", "ますたーべーしょん",
    "ペニス", "ﾍﾟﾆｽ", "ぺにす",
    "プッシー", "ﾌﾟｯｼｰ", "ぷっしー",
    "ass", "ASS", "fuck", "FUCK", "shit", "SHIT", "pussy", "PUSSY", "penis", "PENIS",
    "072", "０７２", "206", "２０５", "310", "３１０",
};

namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Unicode 15 general category Cf (Cc is tested directly: U+0000-001F and U+007F-009F).
constexpr Range kFormatCharacters[] = {
    {0xAD, 0xAD},       {0x600, 0x605},     {0x61C, 0x61C},     {0x6DD, 0x6DD},   {0x70F, 0x70F},
    {0x890, 0x891},     {0x8E2, 0x8E2},     {0x180E, 0x180E},   {0x200B, 0x200F}, {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB}, {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
};

// Unicode 15 general category Zs.
constexpr Range kSpaces[] = {{0x20, 0x20},     {0xA0, 0xA0},     {0x1680, 0x1680}, {0x2000, 0x200A},
                             {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}};

template <size_t N>
bool InRanges(const Range (&ranges)[N], char32_t c) {
  return std::any_of(std::begin(ranges), std::end(ranges), [c](const Range& r) { return c >= r.first && c <= r.last; });
}

constexpr char32_t kInvalid = 0xFFFFFFFF;

// The code point starting at utf8[i], advancing i past it; kInvalid for a broken, cut-off or
// overlong sequence, or a surrogate.
char32_t NextCodePoint(std::string_view utf8, size_t& i) {
  const auto lead = static_cast<unsigned char>(utf8[i]);
  size_t extra = 0;
  char32_t codePoint = 0;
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
    return kInvalid;
  }
  if (i + extra >= utf8.size()) return kInvalid;
  for (size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(utf8[i + k]);
    if ((next & 0xC0) != 0x80) return kInvalid;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  static constexpr char32_t kMinForLength[4] = {0, 0x80, 0x800, 0x10000};
  if (codePoint < kMinForLength[extra] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return kInvalid;
  }
  i += extra + 1;
  return codePoint;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int NameRules::Utf16Length(std::string_view utf8) {
  int units = 0;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = NextCodePoint(utf8, i);
    if (c == kInvalid) return -1;
    units += c >= 0x10000 ? 2 : 1;  // beyond the basic plane a character takes a surrogate pair
  }
  return units;
}

// Only ASCII letters have case in the list; UTF-8 bytes of other characters are all >= 0x80, so
// folding bytes never joins two characters, and a byte-wise match is a whole-character match.
bool NameRules::CheckNGName(std::string_view userName) {
  const auto equal = [](char a, char b) { return FoldAscii(a) == FoldAscii(b); };
  return std::any_of(kNGWords.begin(), kNGWords.end(), [&](std::string_view word) {
    return std::search(userName.begin(), userName.end(), word.begin(), word.end(), equal) != userName.end();
  });
}

bool NameRules::HasBadCharacters(std::string_view userName) {
  bool onlySpaces = true;
  for (size_t i = 0; i < userName.size();) {
    const char32_t c = NextCodePoint(userName, i);
    if (c == kInvalid || c < 0x20 || (c >= 0x7F && c <= 0x9F) || InRanges(kFormatCharacters, c)) return true;
    onlySpaces = onlySpaces && InRanges(kSpaces, c);
  }
  return onlySpaces;
}

bool NameRules::HasUndrawableCharacters(std::string_view userName) {
  for (size_t i = 0; i < userName.size();) {
    const char32_t c = NextCodePoint(userName, i);
    if (c == kInvalid || !IsNameCharacter(c)) return true;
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
      if (third >= 0xA1 && third <= 0xBA) {
        key += static_cast<char>(0xEF);
        key += static_cast<char>(0xBD);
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
