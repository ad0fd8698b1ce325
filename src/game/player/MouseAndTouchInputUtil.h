// Whether a mouse button or the first touch was pressed this frame, or is held.
#pragma once

namespace rw {

class Input;

class MouseAndTouchInputUtil {
 public:
  // The button went down this frame, or the first touch began this frame; never while taps are held.
  static bool GetMouseButtonDown(const Input& input, int idx);
  // Something drawn over the whole screen (a developer panel) keeps the taps for itself.
  static void HoldTaps(bool held);
  // The button is held, or the first touch is stationary or moving.
  static bool GetMouseButton(const Input& input, int idx);
};

}  // namespace rw
