// The forbidden-word list and the case-free substring search over UTF-8.
#include "game/ranking/NameCheck.h"

#include <algorithm>

namespace rw {

const std::array<std::string_view, 47> NameCheck::kNGWords = {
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
// Only ASCII letters have case in the list; UTF-8 bytes of other characters are all >= 0x80, so
// folding bytes never joins two characters, and a byte-wise match is a whole-character match.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool NameCheck::CheckNGName(std::string_view userName) {
  const auto equal = [](char a, char b) { return FoldAscii(a) == FoldAscii(b); };
  return std::any_of(kNGWords.begin(), kNGWords.end(), [&](std::string_view word) {
    return std::search(userName.begin(), userName.end(), word.begin(), word.end(), equal) != userName.end();
  });
}

int NameCheck::Utf16Length(std::string_view utf8) {
  int units = 0;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 1;
    const bool complete = i + length <= utf8.size() &&
                          std::all_of(utf8.begin() + i + 1, utf8.begin() + i + length,
                                      [](char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; });
    const size_t step = complete ? length : 1;
    units += step == 4 ? 2 : 1;  // characters beyond the basic plane take a surrogate pair
    i += step;
  }
  return units;
}

}  // namespace rw
