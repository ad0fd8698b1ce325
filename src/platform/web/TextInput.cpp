// Text entry in a phone's browser: SDL's emscripten backend has no on-screen keyboard, so the page
// focuses a hidden HTML input (web/ringwash-lib.js) whose typed text and IME composition come back
// here as the same SDL events the desktop gets.
#include "platform/TextInput.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstring>

extern "C" {
void rw_web_text_start(int x, int y, int width, int height);
void rw_web_text_stop();
int rw_web_text_active();
}

namespace rw {

void TextInput::Start(int x, int y, int width, int height) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  rw_web_text_start(x, y, width, height);
  SDL_StartTextInput();
}

void TextInput::Stop() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  rw_web_text_stop();
  SDL_StopTextInput();
}

bool TextInput::IsActive() { return SDL_WasInit(SDL_INIT_VIDEO) && rw_web_text_active() != 0; }

}  // namespace rw

namespace {

// The page cuts text into pieces of at most 31 bytes between characters, as SDL does.
void CopyPiece(char (&to)[SDL_TEXTINPUTEVENT_TEXT_SIZE], const char* utf8) {
  std::memset(to, 0, sizeof to);
  std::memcpy(to, utf8, strnlen(utf8, sizeof to - 1));
}

// A key the page's input took from SDL, pressed and released.
void PushKey(SDL_Keycode key, SDL_Scancode scancode) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = scancode;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void rw_web_text_input(const char* utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  CopyPiece(e.text.text, utf8);
  SDL_PushEvent(&e);
}

EMSCRIPTEN_KEEPALIVE void rw_web_text_editing(const char* utf8, int cursor) {
  SDL_Event e{};
  e.type = SDL_TEXTEDITING;
  CopyPiece(e.edit.text, utf8);
  e.edit.start = cursor;
  SDL_PushEvent(&e);
}

EMSCRIPTEN_KEEPALIVE void rw_web_text_backspace() { PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE); }

// The phone keyboard's Done/Enter: the Return key, which confirms the focused field.
EMSCRIPTEN_KEEPALIVE void rw_web_text_submit() { PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN); }

}  // extern "C"
