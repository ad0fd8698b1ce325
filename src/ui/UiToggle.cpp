// Toggle state and its eased look.
#include "ui/UiToggle.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"

namespace rw {

// Taps and setters change the state at once, while OnLateUpdate eases the look toward it frame by
// frame, so the track and knob may still be moving after the change handlers have run.
void UiToggle::SetIsOnWithoutNotify(bool on) { _isOn = on; }

void UiToggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  _isOn = on;
  onValueChanged.Invoke(on);
}

void UiToggle::OnPointerClick(const UiPointer&) {
  if (const auto& sound = pressSound ? pressSound : s_defaultPressSound) sound();
  SetIsOn(!_isOn);
}

void UiToggle::OnLateUpdate() {
  const float goal = _isOn ? 1.f : 0.f;
  // Capping the step at 1 makes a long frame land on the goal rather than pass it; at 1/60 s it
  // covers 0.3 of the gap.
  _shown += (goal - _shown) * std::min(1.f, Time::unscaledDeltaTime * 18.f);
  if (std::abs(goal - _shown) < 0.002f) _shown = goal;
  if (track) track->color = Color::Lerp(offColor, onColor, _shown);
  if (knob)
    if (UiRect* rect = Object().GetComponent<UiRect>())
      knob->anchoredPosition.x = knobPadding + (rect->LocalRect().width - knob->LocalRect().width - 2 * knobPadding) * _shown;
  if (track) track->tint = interactable ? Color{1, 1, 1, 1} : Color{0.8f, 0.8f, 0.8f, 0.7f};
}

}  // namespace rw
