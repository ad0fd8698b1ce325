// The platform's text entry: on-screen keyboard and IME on while a text field has focus.
#pragma once

namespace rw {

class TextInput {
 public:
  // rect: the field in drawable pixels, origin top-left, so the IME's candidate window sits by it.
  static void Start(int x, int y, int width, int height);
  static void Stop();
  static bool IsActive();
};

}  // namespace rw
