// The debug option panel: the player's invincibility, all stages open and the start-stage offset,
// written straight into the game controller (nothing of its own is kept or saved).
#pragma once

#include "engine/Component.h"

namespace rw {

class UiSlider;
class UiText;
class UiToggle;

class DebugOptionUI : public Component {
 public:
  // Bound by the builder.
  UiToggle* _isPlayerInvinsible = nullptr;
  UiToggle* _isAllStageOpen = nullptr;
  UiSlider* _startStageIdx = nullptr;
  UiText* startStageIdxValue = nullptr;  // optional: shows the offset written

  void OnToggleIsPlayerInvinsible();
  void OnToggleIsAllStageOpen();
  // The slider value truncated to a whole number.
  void OnChangeStartStageIdx();

 protected:
  // Shows the controller's current values.
  void OnStart() override;

 private:
  void ShowStartStageIdx(int value);
};

}  // namespace rw
