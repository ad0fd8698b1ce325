// Text entry reaches the UI as neutral platform events: committed text, the IME's composition and
// backspace; a text that fills SDL's whole buffer stays terminated.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/EventPump.h"

namespace rw {
namespace {

TEST(TextEventTest, TextEditingAndBackspaceBecomePlatformEvents) {
  EventPump pump;
  PlatformEvent out;
  SDL_Event e{};

  e.type = SDL_TEXTINPUT;
  std::strcpy(e.text.text, "りんご");
  ASSERT_TRUE(pump.Translate(e, out));
  EXPECT_EQ(out.type, PlatformEvent::Type::TextInput);
  EXPECT_EQ(out.Text(), "りんご");

  e = SDL_Event{};
  e.type = SDL_TEXTEDITING;
  std::strcpy(e.edit.text, "ちゃん");
  e.edit.start = 2;
  ASSERT_TRUE(pump.Translate(e, out));
  EXPECT_EQ(out.type, PlatformEvent::Type::TextEditing);
  EXPECT_EQ(out.Text(), "ちゃん");
  EXPECT_EQ(out.editCursor, 2);

  e = SDL_Event{};
  e.type = SDL_TEXTINPUT;
  std::memset(e.text.text, 'a', sizeof(e.text.text));  // no terminator at all
  ASSERT_TRUE(pump.Translate(e, out));
  EXPECT_EQ(std::strlen(out.text), sizeof(out.text) - 1);
  EXPECT_EQ(out.Text().size(), sizeof(out.text) - 1);

  e = SDL_Event{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_BACKSPACE;
  ASSERT_TRUE(pump.Translate(e, out));
  EXPECT_EQ(out.type, PlatformEvent::Type::TextBackspace);
  e.type = SDL_KEYUP;
  EXPECT_FALSE(pump.Translate(e, out));
}

}  // namespace
}  // namespace rw
