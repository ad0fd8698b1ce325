// Slider value from the touch's x across the track.
#include "ui/UiSlider.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"

namespace rw {

// An empty or reversed range gives 0 instead of dividing by zero.
float UiSlider::NormalizedValue() const {
  return maxValue > minValue ? (_value - minValue) / (maxValue - minValue) : 0;
}

void UiSlider::SetValueWithoutNotify(float value) {
  // std::clamp needs its bounds in order, so an empty or reversed range is pinned to minValue.
  _value = maxValue > minValue ? std::clamp(value, minValue, maxValue) : minValue;
  SyncVisuals();
}

void UiSlider::SetValue(float value) {
  float old = _value;
  SetValueWithoutNotify(value);
  // Compared after clamping, so dragging on past an end raises no further events.
  if (_value != old) onValueChanged.Invoke(_value);
}

void UiSlider::SetFromPointer(Vec2 canvasPoint) {
  UiRect* rect = Object().GetComponent<UiRect>();
  if (!rect) return;
  Rect r = rect->CanvasRect();
  // On a track from x 100 with width 400, a touch at 200 gives 0.25.
  float t = r.width > 0 ? std::clamp((canvasPoint.x - r.x) / r.width, 0.f, 1.f) : 0;
  SetValue(minValue + (maxValue - minValue) * t);
}

void UiSlider::SyncVisuals() {
  float t = NormalizedValue();
  if (fillImage) fillImage->fillAmount = t;
  // The knob's position is in layout units, hence LocalRect and not the scaled CanvasRect.
  if (knob)
    if (UiRect* rect = Object().GetComponent<UiRect>()) knob->anchoredPosition.x = rect->LocalRect().width * t;
}

}  // namespace rw
