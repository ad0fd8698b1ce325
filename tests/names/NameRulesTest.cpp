// NameRules: name length as the game counts it, the forbidden words, the characters a name may not
// hold, and the case-free key.
#include "names/NameRules.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

TEST(NameRules, Utf16LengthCountsLikeTheGame) {
  const std::pair<std::string, int> cases[] = {
      {"", 0},          {"ABCDEFGHIJ", 10}, {"あいう", 3}, {"ﾚｲﾌﾟ", 4}, {"🍀", 2}, {"a🍀b", 4},
      {"\xC3\xA9", 1},  // é
      {"さくらさくらさくらさ", 10}, {"😀😀😀😀😀", 10}, {"😀😀😀😀😀a", 11},
      {"\xFF", -1},     {"\xC3", -1},       {"\xE3\x81", -1},  // broken and cut-off sequences
      {"\xC0\xAF", -1},                                       // overlong "/"
      {"\xED\xA0\x80", -1},                                   // a lone surrogate
  };
  for (const auto& [text, length] : cases) {
    EXPECT_EQ(NameRules::Utf16Length(text), length) << text;
    EXPECT_EQ(NameRules::IsTooLong(text), length > 10) << text;
  }
}

TEST(NameRules, ForbiddenWordsMatchAnywhereIgnoringAsciiCase) {
  const std::pair<const char*, bool> cases[] = {
      {"Class", true},  {"BASS", true},  {"Glass", true},  {"fUcK", true},   {"xxpenisxx", true},
      {"ShItake", true}, {"Penisula", true}, {"0720", true},
      {"れいぷ", true}, {"ﾏﾝｺ", true},   {"a072", true},   {"０７２", true}, {"206", true},
      {"２０５", true}, {"３１０", true}, {"２０６", false}, {"205", false},  {"Alice", false},
      {"ａｓｓ", false},  // full-width letters are other characters
      {"as s", false},  {"NO NAME", false}, {"", false}, {"れいふ", false}, {"ｼｯﾄ", false},
      {"猫", false},    {"姦", true},
  };
  for (const auto& [name, forbidden] : cases) EXPECT_EQ(NameRules::CheckNGName(name), forbidden) << name;
  for (std::string_view word : NameRules::kNGWords) EXPECT_TRUE(NameRules::CheckNGName(word)) << word;
}

TEST(NameRules, ControlFormatAndBlankNamesAreBad) {
  using namespace std::string_literals;
  const std::pair<std::string, bool> cases[] = {
      {"Alice", false},           {"Al ice", false},         {" Alice", false},  // spaces beside letters stay
      {"さくら　もち", false},    {"\xC2\xA0x", false},      {"é😀", false},
      {"Alice\0"s, true},         {"Ali\nce", true},         {"Ali\tce", true},
      {"Ali\x07", true},          {"Ali\x7F", true},         {"Ali\xC2\x85", true},   // NUL, LF, TAB, BEL, DEL, NEL
      {"\xE2\x80\xAE" "ecilA", true},                                              // U+202E right-to-left override
      {"Ali\xE2\x80\x8B" "ce", true},                                              // U+200B zero width space
      {"\xEF\xBB\xBF" "Alice", true},                                              // U+FEFF
      {"Ali\xC2\xAD" "ce", true},                                                  // U+00AD soft hyphen
      {"A\xF3\xA0\x80\x81", true},                                                 // U+E0001 language tag
      {"", true},                 {" ", true},               {"   ", true},
      {"\xE3\x80\x80\xE3\x80\x80", true},                                          // U+3000 twice
      {" \xC2\xA0\xE2\x80\x83", true},                                             // space, NBSP, em space
      {"\xFF" "Alice", true},                                                      // not UTF-8
  };
  for (const auto& [name, bad] : cases) EXPECT_EQ(NameRules::HasBadCharacters(name), bad) << name;
}

// The faces draw keyboard Latin, kana, the JIS symbols and level-1 kanji; emoji, Hangul, rare kanji
// and the few JIS marks no face has would draw as boxes. tests/names/NameCharactersTest.py checks
// the whole table against the fonts.
TEST(NameRules, CharactersTheFacesCannotDrawAreUndrawable) {
  const std::pair<const char*, bool> cases[] = {
      {"Alice", false},       {"さくら　もち", false}, {"ｻｸﾗ", false},       {"ＡＢＣ１２３", false},
      {"漢字", false},        {"é~ÿ", false},          {"★♪→", false},       {"Ωяё", false},
      {"\xF0\x9F\x8D\xA3\xF0\x9F\x98\x80" "ab", true},                          // 🍣😀ab
      {"한글", true},         {"髙橋", true},          {"\xE3\x80\xA1", true},  // U+3021, in no face
      {"Ali\xEF\xBF\xA4", true},                                              // U+FFE4 full-width broken bar
      {"Ali\nce", true},      {"\xFF", true},          {"", false},
  };
  for (const auto& [name, undrawable] : cases) EXPECT_EQ(NameRules::HasUndrawableCharacters(name), undrawable) << name;
  for (char32_t c : {U' ', U'~', U'\u00A0', U'\u3000', U'\u3041', U'\u30FF', U'\u4E9C', U'\u9F8D', U'\uFF01', U'\uFFE6'})
    EXPECT_TRUE(NameRules::IsNameCharacter(c)) << static_cast<uint32_t>(c);
  for (char32_t c : {U'\x1F', U'\x7F', U'\u0100', U'\u3021', U'\uAC00', U'\uFFE4', U'\U0001F600', U'\U0010FFFF'})
    EXPECT_FALSE(NameRules::IsNameCharacter(c)) << static_cast<uint32_t>(c);
}

TEST(NameRules, KeyFoldsAsciiAndFullWidthCapitals) {
  EXPECT_EQ(NameRules::NameKey("AliCE"), "alice");
  EXPECT_EQ(NameRules::NameKey("ＡＢｃ"), "ａｂｃ");
  EXPECT_EQ(NameRules::NameKey("Ｚ"), "ｚ");
  EXPECT_EQ(NameRules::NameKey("あア"), "あア");
  EXPECT_NE(NameRules::NameKey("Ａ"), NameRules::NameKey("A"));
}

}  // namespace
}  // namespace rw
