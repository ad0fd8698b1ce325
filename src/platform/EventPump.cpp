// Drains SDL's event queue into neutral platform events.
#include "platform/EventPump.h"

#include <SDL.h>

#include <cstring>

#include "platform/Window.h"

namespace rw {

namespace {

// None doubles as the "not used" answer: Translate drops such a key, so a newly used key needs a
// case here. Backspace is handled before this is called.
PlatformEvent::Key KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT: return PlatformEvent::Key::Left;
    case SDLK_RIGHT: return PlatformEvent::Key::Right;
    case SDLK_ESCAPE: return PlatformEvent::Key::Escape;
    case SDLK_AC_BACK: return PlatformEvent::Key::Escape;  // Android back button
    case SDLK_F11: return PlatformEvent::Key::F11;
    case SDLK_RETURN: return PlatformEvent::Key::Enter;
    case SDLK_KP_ENTER: return PlatformEvent::Key::Enter;
    case SDLK_F1: return PlatformEvent::Key::F1;
    default: return PlatformEvent::Key::None;
  }
}

}  // namespace

// Pump and Inject both stop at kCapacity, so after this reserve push_back never reallocates and a
// span handed out keeps pointing at live storage.
EventPump::EventPump(const Window* window) : _window(window) { _events.reserve(kCapacity); }

// Drawable pixels per window unit: a 1600-pixel drawable in an 800-unit window gives sx = 2.
// Without an open window the scale is 1 and the size 0, so mouse positions pass unchanged while
// finger positions become 0.
void EventPump::DrawableScale(float& sx, float& sy, int& drawW, int& drawH) const {
  sx = sy = 1;
  drawW = drawH = 0;
  if (!_window || !_window->IsOpen()) return;
  int winW, winH;
  _window->DrawableSize(drawW, drawH);
  _window->WindowSize(winW, winH);
  // A zero window size would divide by zero; the scale then stays 1.
  if (winW > 0 && winH > 0) {
    sx = float(drawW) / float(winW);
    sy = float(drawH) / float(winH);
  }
}

bool EventPump::Translate(const SDL_Event& e, PlatformEvent& out) const {
  using Type = PlatformEvent::Type;
  // Pump reuses one event for the whole drain, so the reset keeps fields of the previous event
  // from leaking into this one. On a false return `out` may be partly filled and must be ignored.
  out = PlatformEvent{};
  float sx, sy;
  int drawW, drawH;
  switch (e.type) {
    case SDL_QUIT: out.type = Type::Quit; return true;
    case SDL_APP_TERMINATING: out.type = Type::Terminating; return true;
    case SDL_APP_LOWMEMORY: out.type = Type::LowMemory; return true;
    case SDL_APP_WILLENTERBACKGROUND: out.type = Type::WillEnterBackground; return true;
    case SDL_APP_DIDENTERBACKGROUND: out.type = Type::DidEnterBackground; return true;
    case SDL_APP_WILLENTERFOREGROUND: out.type = Type::WillEnterForeground; return true;
    case SDL_APP_DIDENTERFOREGROUND: out.type = Type::DidEnterForeground; return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      // Only the drawable size matters for fingers: 0.5 across a 1600-pixel drawable gives x =
      // 800.
      DrawableScale(sx, sy, drawW, drawH);
      out.type = e.type == SDL_FINGERDOWN ? Type::FingerDown
                 : e.type == SDL_FINGERUP ? Type::FingerUp
                                          : Type::FingerMove;
      // Finger positions arrive as 0..1 of the window.
      out.x = e.tfinger.x * float(drawW);
      out.y = e.tfinger.y * float(drawH);
      out.fingerId = e.tfinger.fingerId;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches already arrive as finger events; SDL's synthetic mouse copy would double them.
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      DrawableScale(sx, sy, drawW, drawH);
      out.type = e.type == SDL_MOUSEBUTTONDOWN ? Type::MouseDown : Type::MouseUp;
      out.x = float(e.button.x) * sx;
      out.y = float(e.button.y) * sy;
      out.mouseButton = e.button.button;
      return true;
    case SDL_MOUSEMOTION:
      // Same filter as for the buttons, or a touch drag would give both FingerMove and MouseMove.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      DrawableScale(sx, sy, drawW, drawH);
      out.type = Type::MouseMove;
      out.x = float(e.motion.x) * sx;
      out.y = float(e.motion.y) * sy;
      return true;
    case SDL_TEXTINPUT:
      out.type = Type::TextInput;
      // The cap keeps the copy inside out.text with a byte to spare. No terminator is copied, so
      // textLength marks the end.
      out.textLength = static_cast<uint8_t>(strnlen(e.text.text, sizeof(out.text) - 1));
      std::memcpy(out.text, e.text.text, out.textLength);
      return true;
    case SDL_TEXTEDITING:
      out.type = Type::TextEditing;
      out.textLength = static_cast<uint8_t>(strnlen(e.edit.text, sizeof(out.text) - 1));
      std::memcpy(out.text, e.edit.text, out.textLength);
      out.editCursor = e.edit.start;
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Must come before KeyOf, which would answer None and lose the key. Presses count, held-key
      // repeats included; the release is dropped.
      if (e.key.keysym.sym == SDLK_BACKSPACE) {
        out.type = Type::TextBackspace;
        return e.type == SDL_KEYDOWN;
      }
      out.key = KeyOf(e.key.keysym.sym);
      if (out.key == PlatformEvent::Key::None) return false;
      out.type = e.type == SDL_KEYDOWN ? Type::KeyDown : Type::KeyUp;
      out.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      // Repeats are passed on with a flag, so a listener that wants one action per press has to
      // test it.
      out.repeat = e.key.repeat != 0;
      return true;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = Type::FocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.type = Type::FocusLost; return true;
        case SDL_WINDOWEVENT_MINIMIZED: out.type = Type::Minimized; return true;
        case SDL_WINDOWEVENT_RESTORED: out.type = Type::Restored; return true;
#if defined(__EMSCRIPTEN__)
        // A page that is hidden (another tab or app, the screen off) has lost the player as a
        // desktop window that loses focus has.
        case SDL_WINDOWEVENT_HIDDEN: out.type = Type::FocusLost; return true;
        case SDL_WINDOWEVENT_SHOWN: out.type = Type::FocusGained; return true;
#endif
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // Reports the size in drawable pixels, which can differ from the window units SDL puts
          // in the event.
          DrawableScale(sx, sy, drawW, drawH);
          out.type = Type::DrawableResized;
          out.width = drawW;
          out.height = drawH;
          return true;
        default: return false;
      }
    default: return false;
  }
}

std::span<const PlatformEvent> EventPump::Pump() {
  // This also discards events injected since the last Pump, so inject after Pump and read them
  // through Events().
  _events.clear();
  if (SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event sdlEvent;
    PlatformEvent event;
    // The capacity test must come first: SDL_PollEvent removes the event it returns, so polling
    // with a full list would lose one. Untranslated events take no room.
    while (_events.size() < kCapacity && SDL_PollEvent(&sdlEvent)) {
      if (Translate(sdlEvent, event)) _events.push_back(event);
    }
  }
  return Events();
}

// A span taken earlier keeps its old length and does not show the new event; call Events() again.
void EventPump::Inject(const PlatformEvent& event) {
  if (_events.size() < kCapacity) _events.push_back(event);
}

}  // namespace rw
