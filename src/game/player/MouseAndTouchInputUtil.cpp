// Mouse-or-touch queries on the input model.
#include "game/player/MouseAndTouchInputUtil.h"

#include "engine/Input.h"
#include "game/frontend/DebugPanels.h"

namespace rw {

bool MouseAndTouchInputUtil::GetMouseButtonDown(const Input& input, int idx) {
  // An open developer panel covers the screen: its taps are its own.
  if (DebugPanels::IsOpen()) return false;
  return input.GetMouseButtonDown(idx) ||
         (input.TouchCount() > 0 && input.GetTouch(0).phase == Input::Phase::Began);
}

bool MouseAndTouchInputUtil::GetMouseButton(const Input& input, int idx) {
  if (input.GetMouseButton(idx)) return true;
  if (input.TouchCount() == 0) return false;
  const Input::Phase phase = input.GetTouch(0).phase;
  return phase == Input::Phase::Stationary || phase == Input::Phase::Moved;
}

}  // namespace rw
