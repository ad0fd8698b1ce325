// Button feedback is eased per frame in real time, so it also moves while the game is paused.
#include "ui/UiButton.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "ui/UiCanvas.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"

namespace rw {

// Picks up an image and a label where none were set, then each late update derives tint and scale
// from three conditions: enabled, pressed and hovered. Tints switch at once, while the scale eases
// towards its goal. An enclosing canvas group can disable the button as well as its own flag.
void UiButton::OnCreate() {
  if (!targetGraphic) targetGraphic = Object().GetComponent<UiImage>();
  if (!label) label = Object().GetComponentInChildren<UiText>(true);
}

void UiButton::Press() {
  if (pressSound) pressSound();
  onClick.Invoke();
}

void UiButton::OnLateUpdate() {
  const bool enabled = interactable && _groups.AllowsInteraction(Object());
  bool hovered = false;
  if (enabled && !_pressed) {
    // Desktop hover: the mouse over the button with no button held.
    const Input& input = GetWorld().GetInput();
    if (UiRect* rect = Object().GetComponent<UiRect>(); rect && input.TouchCount() == 0)
      hovered = rect->Contains(UiCanvas::Screen().ScreenToCanvas(input.MousePosition()));
  }
  Color tint{1, 1, 1, 1};
  if (!enabled) tint = disabledTint;
  else if (_pressed) tint = {1 - pressedDarken, 1 - pressedDarken, 1 - pressedDarken, 1};
  else if (hovered) tint = {1 + hoverLighten, 1 + hoverLighten, 1 + hoverLighten, 1};
  if (targetGraphic) targetGraphic->tint = tint;
  if (label) label->tint = enabled ? Color{1, 1, 1, 1} : Color{1, 1, 1, 0.75f};

  const float goal = enabled && _pressed ? pressedScale : 1.f;
  const float k = std::min(1.f, Time::unscaledDeltaTime * 24.f);
  _visualScale += (goal - _visualScale) * k;
  if (std::abs(goal - _visualScale) < 0.001f) _visualScale = goal;
  GetTransform().SetLocalScale({_visualScale, _visualScale, 1});
}

}  // namespace rw
