// One neutral platform event (touch, mouse, key, window and app lifecycle), free of SDL types.
#pragma once

#include <cstdint>
#include <string_view>

namespace rw {

struct PlatformEvent {
  enum class Type : uint8_t {
    FingerDown, FingerMove, FingerUp,
    MouseDown, MouseMove, MouseUp,
    KeyDown, KeyUp,
    Quit,
    FocusGained, FocusLost,
    Minimized, Restored,
    WillEnterBackground, DidEnterBackground, WillEnterForeground, DidEnterForeground,
    Terminating, LowMemory,
    DrawableResized,
    TextInput,      // text: committed UTF-8 text
    TextEditing,    // text: the IME's composition in progress (empty when it ends); editCursor
    TextBackspace,  // the backspace key, for the focused text field
  };
  enum class Key : uint8_t { None, Left, Right, Escape, F11, Enter, F1 };

  Type type = Type::Quit;
  // Finger and mouse positions are in pixels of the drawable with SDL's origin (top-left, y down);
  // the engine's input model flips them once.
  float x = 0, y = 0;
  int64_t fingerId = 0;   // fingers only
  uint8_t mouseButton = 0;  // 1 left, 2 middle, 3 right
  Key key = Key::None;
  bool alt = false;       // Alt held with a key
  bool repeat = false;    // key auto-repeat
  int width = 0, height = 0;  // DrawableResized: the new drawable size
  char text[32] = {};         // TextInput, TextEditing: UTF-8 (SDL's own limit)
  uint8_t textLength = 0;     // bytes of text: a typed NUL is a character of it, not its end
  int editCursor = 0;         // TextEditing: caret within the composition, in characters

  std::string_view Text() const { return {text, textLength}; }
};

}  // namespace rw
