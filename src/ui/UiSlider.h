// A horizontal slider: a value between minValue and maxValue set by tapping or dragging along its
// rectangle, an on-change event, and its fill image and knob kept in step with the value.
#pragma once

#include "engine/Component.h"
#include "ui/UiEvent.h"
#include "ui/UiPointerHandler.h"

namespace rw {

class UiImage;
class UiRect;

class UiSlider : public Component, public UiPointerHandler {
 public:
  UiEvent<float> onValueChanged;
  bool interactable = true;
  float minValue = 0;
  float maxValue = 1;
  UiImage* fillImage = nullptr;  // its fill amount follows the value
  UiRect* knob = nullptr;        // placed along the track (anchored at the left edge)

  float Value() const { return _value; }
  float NormalizedValue() const;
  // Clamped; calls the handlers when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);

  bool IsInteractable() const override { return interactable; }
  bool WantsDrag() const override { return true; }
  void OnPointerDown(const UiPointer& p) override { SetFromPointer(p.position); }
  void OnPointerDrag(const UiPointer& p) override { SetFromPointer(p.position); }

 protected:
  void OnLateUpdate() override { SyncVisuals(); }

 private:
  void SetFromPointer(Vec2 canvasPoint);
  void SyncVisuals();

  float _value = 0;
};

}  // namespace rw
