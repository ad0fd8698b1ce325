// Rich-text parsing: styles, nesting, and tags that are not tags staying as text.
#include <gtest/gtest.h>

#include "ui/RichText.h"

namespace rw {
namespace {

// Checks the rich-text parser by comparing whole lists of runs: a table row pairs markup with the
// runs it must give, and R() builds an expected run from just the styles that differ from plain
// text. A negative color leaves hasColor unset, so black, which is 0, can still be asked for. A
// second test covers colour parsing and tag stripping.
RichText::Run R(std::string text, bool bold = false, bool italic = false, float size = 0, int color = -1) {
  RichText::Run r;
  r.text = std::move(text);
  r.bold = bold;
  r.italic = italic;
  r.size = size;
  if (color >= 0) {
    r.hasColor = true;
    r.color = Color::Hex(unsigned(color));
  }
  return r;
}

struct Case {
  const char* markup;
  std::vector<RichText::Run> runs;
};

TEST(RichTextTest, ParsesStylesAndKeepsBrokenTagsAsText) {
  // A tag left open styles the rest of the text: in "<b>x</i>" the stray closing tag becomes part
  // of the bold run.
  const Case cases[] = {
      {"plain", {R("plain")}},
      {"a<b>b</b>c", {R("a"), R("b", true), R("c")}},
      {"<b>x<i>y</i></b>", {R("x", true), R("y", true, true)}},
      {"<size=72>Big</size>", {R("Big", false, false, 72)}},
      {"<color=#ff0000>red</color>!", {R("red", false, false, 0, 0xff0000), R("!")}},
      {"<b><color=#00ff00><size=30>g</size></color></b>", {R("g", true, false, 30, 0x00ff00)}},
      // Unknown, malformed, unclosed and mismatched tags are text.
      {"<u>x</u>", {R("<u>x</u>")}},
      {"<size=abc>x", {R("<size=abc>x")}},
      {"<color=#12>x", {R("<color=#12>x")}},
      {"a < b", {R("a < b")}},
      {"<b>x</i>", {R("x</i>", true)}},
      {"x</b>", {R("x</b>")}},
      {"<<b>x", {R("<"), R("x", true)}},
      {"スコア<b>１００</b>", {R("スコア"), R("１００", true)}},
  };
  for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.markup), c.runs) << c.markup;
}

TEST(RichTextTest, ColourWithAlpha) {
  Color c;
  ASSERT_TRUE(RichText::ParseColor("#ff000080", c));
  EXPECT_NEAR(c.a, 128 / 255.f, 1e-6f);
  EXPECT_FALSE(RichText::ParseColor("ff0000", c));
  EXPECT_FALSE(RichText::ParseColor("#gg0000", c));
  EXPECT_EQ(RichText::Plain("<b>A</b><i>B</i>"), "AB");
}

}  // namespace
}  // namespace rw
