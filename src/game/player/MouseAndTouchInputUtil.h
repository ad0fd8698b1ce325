// Whether a mouse button or the first touch was pressed this frame, or is held.
#pragma once

namespace rw {

class Input;

class MouseAndTouchInputUtil {
 public:
  // The button went down this frame, or the first touch began this frame; never while a developer
  // panel is open over the screen.
  static bool GetMouseButtonDown(const Input& input, int idx);
  // The button is held, or the first touch is stationary or moving.
  static bool GetMouseButton(const Input& input, int idx);
};

}  // namespace rw
