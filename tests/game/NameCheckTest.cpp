// Name rules: forbidden words anywhere in a name, ASCII case ignored, and the length in UTF-16 units.
#include <gtest/gtest.h>

#include "game/ranking/NameCheck.h"

namespace rw {
namespace {

TEST(NameCheckTest, ForbiddenWordsAnywhereIgnoringAsciiCase) {
  struct Case {
    const char* name;
    bool forbidden;
  };
  const Case cases[] = {
      {"Class", true},     {"BASS", true},      {"Glass", true},   {"aSs", true},       {"ShItake", true},
      {"Penisula", true},  {"xFuCkx", true},    {"0720", true},    {"０７２", true},      {"206", true},
      {"２０５", true},     {"３１０", true},      {"姦しい", true},    {"ﾚｲﾌﾟ", true},       {"まんこ", true},
      {"as s", false},     {"Mika", false},     {"205", false},    {"２０６", false},     {"ａｓｓ", false},
      {"NO NAME", false},  {"", false},         {"れいふ", false},   {"ｼｯﾄ", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NameCheck::CheckNGName(c.name), c.forbidden) << c.name;
  EXPECT_EQ(NameCheck::kNGWords.size(), 47u);
  for (std::string_view word : NameCheck::kNGWords) EXPECT_TRUE(NameCheck::CheckNGName(word)) << word;
}

TEST(NameCheckTest, LengthCountsUtf16Units) {
  struct Case {
    const char* name;
    int units;
    bool tooLong;
  };
  const Case cases[] = {
      {"", 0, false},
      {"abcdefghij", 10, false},
      {"abcdefghijk", 11, true},
      {"さくらさくらさくらさ", 10, false},
      {"さくらさくらさくらさく", 11, true},
      {"😀😀😀😀😀", 10, false},  // each outside the basic plane is a surrogate pair
      {"😀😀😀😀😀a", 11, true},
      {"\xff\xfe", 2, false},  // stray bytes count one each
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameCheck::Utf16Length(c.name), c.units) << c.name;
    EXPECT_EQ(NameCheck::IsTooLong(c.name), c.tooLong) << c.name;
  }
}

}  // namespace
}  // namespace rw
