// An on/off switch: a tap flips it and calls the on-change handlers; its track tints between the off
// and on colours and its knob slides between the ends.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "ui/UiEvent.h"
#include "ui/UiPointerHandler.h"

namespace rw {

class UiImage;
class UiRect;

class UiToggle : public Component, public UiPointerHandler {
 public:
  UiEvent<bool> onValueChanged;
  bool interactable = true;
  Color onColor{0.21f, 0.82f, 0.65f, 1};
  Color offColor{0.76f, 0.79f, 0.84f, 1};
  UiImage* track = nullptr;
  UiRect* knob = nullptr;  // anchored at the left edge; travels the track's width minus its own
  float knobPadding = 0;   // gap kept at both ends
  // Played on every flip; unset uses s_defaultPressSound (switches have no handler cue of their own).
  std::function<void()> pressSound;
  static inline std::function<void()> s_defaultPressSound;

  bool IsOn() const { return _isOn; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  bool IsInteractable() const override { return interactable; }
  void OnPointerClick(const UiPointer&) override;

 protected:
  void OnLateUpdate() override;

 private:
  bool _isOn = false;
  float _shown = 0;  // 0 off .. 1 on, eased
};

}  // namespace rw
