// The name field: a limit in UTF-16 code units, Japanese and emoji, IME composition, focus.
#include "UiTestWorld.h"
#include "ui/UiImage.h"
#include "ui/UiInputField.h"
#include "ui/UiText.h"
#include "ui/Utf8.h"

namespace rw::test {
namespace {

// Drives a real input field with taps, committed text, IME composition and backspace, then checks
// what it stores and shows. Field() builds the field at the middle of the 1080x1920 canvas and
// taps it there, because text sent to an unfocused field is ignored. The fixture tests start from
// it, while the UTF-16 helpers are tested on their own without a world.
class InputFieldTest : public UiTestWorld {
 protected:
  UiInputField& Field() {
    UiInputField& field = UiFactory::InputField(Root(), "Name", "なまえ", 10, UiRect::Anchor::Center, {0, 0}, {700, 150});
    Tap({540, 960});
    return field;
  }
};

TEST(Utf8Test, CountsUtf16CodeUnits) {
  struct Case {
    const char* text;
    size_t units;
  };
  // The emoji is a surrogate pair in UTF-16, so "a😀b" counts 1 + 2 + 1 = 4. A lone 0xff byte is
  // not valid UTF-8 but still counts as one unit.
  const Case cases[] = {{"", 0}, {"abc", 3}, {"せんたく", 4}, {"😀", 2}, {"a😀b", 4}, {"ｱｲ", 2}, {"\xff", 1}};
  for (const Case& c : cases) EXPECT_EQ(Utf8::Utf16Units(c.text), c.units) << c.text;
  // A prefix never splits a character.
  EXPECT_EQ(Utf8::PrefixWithinUtf16("ab😀", 3), 2u);
  // The result is a length in bytes: four units take in the emoji's four bytes as well, 2 + 4 = 6.
  EXPECT_EQ(Utf8::PrefixWithinUtf16("ab😀", 4), std::string_view("ab😀").size());
}

TEST_F(InputFieldTest, CommittedTextIsLimitedToTenUtf16Units) {
  struct Case {
    std::vector<const char*> inputs;
    const char* expected;
  };
  const Case cases[] = {
      {{"abcdefghij", "k"}, "abcdefghij"},
      {{"せんたくきクリーナーだよ"}, "せんたくきクリーナー"},
      {{"😀😀😀😀😀😀"}, "😀😀😀😀😀"},
      {{"abcdefghi", "😀"}, "abcdefghi"},  // the emoji needs two units, only one is left
      {{"abcdefghi", "😀", "z"}, "abcdefghiz"},
      {{"a\nb"}, "ab"},
  };
  for (const Case& c : cases) {
    UiInputField& field = Field();
    ASSERT_TRUE(field.IsFocused());
    for (const char* in : c.inputs) UiInput::OnTextInput(in);
    EXPECT_EQ(field.Text(), c.expected);
    EXPECT_LE(Utf8::Utf16Units(field.Text()), 10u);
    // Each round puts its field in the same place, so the old one goes before the next tap.
    field.Object().Destroy();
    Frame();
  }
}

TEST_F(InputFieldTest, CompositionIsShownButNotCountedUntilCommitted) {
  UiInputField& field = Field();
  UiInput::OnTextInput("あいうえおかきく");  // 8 units
  UiInput::OnTextEditing("けこさし", 4);      // composing beyond the limit is allowed
  Frame();
  EXPECT_EQ(field.Text(), "あいうえおかきく");
  EXPECT_EQ(field.Composition(), "けこさし");
  // The label shows 8 + 4 = 12 units while Text() stays at 8.
  EXPECT_EQ(field.textComponent->Text(), "あいうえおかきくけこさし");
  EXPECT_TRUE(field.compositionUnderline->Object().ActiveSelf());
  UiInput::OnBackspace();  // the IME owns backspace while composing
  EXPECT_EQ(field.Text(), "あいうえおかきく");
  UiInput::OnTextInput("毛虫");  // commit ends the composition
  EXPECT_EQ(field.Text(), "あいうえおかきく毛虫");
  EXPECT_TRUE(field.Composition().empty());
  UiInput::OnBackspace();
  EXPECT_EQ(field.Text(), "あいうえおかきく毛");
}

TEST_F(InputFieldTest, FocusFollowsTapsAndDropsTheComposition) {
  UiInputField& field = Field();
  std::vector<std::string> ended;
  field.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  Frame();
  EXPECT_TRUE(field.placeholder->Object().ActiveSelf());
  UiInput::OnTextInput("Rin");
  Frame();
  EXPECT_FALSE(field.placeholder->Object().ActiveSelf());
  UiInput::OnTextEditing("g", 1);
  Tap({540, 200});  // elsewhere
  EXPECT_FALSE(field.IsFocused());
  EXPECT_TRUE(field.Composition().empty());
  // Only the committed text is reported, and once; the half-composed "g" is dropped.
  EXPECT_EQ(ended, (std::vector<std::string>{"Rin"}));
  UiInput::OnTextInput("x");  // not focused: ignored
  EXPECT_EQ(field.Text(), "Rin");
  field.interactable = false;
  Tap({540, 960});
  EXPECT_FALSE(field.IsFocused());
}

}  // namespace
}  // namespace rw::test
