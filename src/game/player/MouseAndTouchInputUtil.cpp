// Mouse-or-touch queries on the input model.
#include "game/player/MouseAndTouchInputUtil.h"

#include "engine/Input.h"

namespace rw {
namespace {
// Merges the mouse and the first touch into one pressed query and one held query; a flag shared by
// the whole program, set through HoldTaps, mutes the first and leaves the second as it is.
bool s_tapsHeld = false;
}  // namespace

void MouseAndTouchInputUtil::HoldTaps(bool held) { s_tapsHeld = held; }

bool MouseAndTouchInputUtil::GetMouseButtonDown(const Input& input, int idx) {
  if (s_tapsHeld) return false;
  return input.GetMouseButtonDown(idx) ||
         (input.TouchCount() > 0 && input.GetTouch(0).phase == Input::Phase::Began);
}

bool MouseAndTouchInputUtil::GetMouseButton(const Input& input, int idx) {
  if (input.GetMouseButton(idx)) return true;
  // The first touch may be read only after the count shows there is one.
  if (input.TouchCount() == 0) return false;
  const Input::Phase phase = input.GetTouch(0).phase;
  return phase == Input::Phase::Stationary || phase == Input::Phase::Moved;
}

}  // namespace rw
