// NameRules: name length as the game counts it, the forbidden words, the case-free key.
#include "NameRules.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

TEST(NameRules, Utf16LengthCountsLikeTheGame) {
  const std::pair<std::string, int> cases[] = {
      {"", 0},          {"ABCDEFGHIJ", 10}, {"あいう", 3}, {"ﾚｲﾌﾟ", 4}, {"🍀", 2}, {"a🍀b", 4},
      {"\xC3\xA9", 1},  // é
      {"\xFF", -1},     {"\xC3", -1},       {"\xE3\x81", -1},  // broken and cut-off sequences
      {"\xC0\xAF", -1},                                       // overlong "/"
      {"\xED\xA0\x80", -1},                                   // a lone surrogate
  };
  for (const auto& [text, length] : cases) EXPECT_EQ(NameRules::Utf16Length(text), length) << text;
}

TEST(NameRules, ForbiddenWordsMatchAnywhereIgnoringAsciiCase) {
  const std::pair<const char*, bool> cases[] = {
      {"Class", true},  {"BASS", true},  {"Glass", true},  {"fUcK", true},   {"xxpenisxx", true},
      {"れいぷ", true}, {"ﾏﾝｺ", true},   {"a072", true},   {"０７２", true}, {"206", true},
      {"２０５", true}, {"３１０", true}, {"２０６", false}, {"205", false},  {"Alice", false},
      {"ａｓｓ", false},  // full-width letters are other characters
      {"猫", false},    {"姦", true},
  };
  for (const auto& [name, forbidden] : cases) EXPECT_EQ(NameRules::CheckNGName(name), forbidden) << name;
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
