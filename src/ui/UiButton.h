// A button: press handlers, an interactable flag with a disabled look, press and hover feedback
// (tint and a small squash), and a press-sound hook. Its look is the UiImage on the same object.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiEvent.h"
#include "ui/UiPointerHandler.h"

namespace rw {

class UiImage;
class UiText;

class UiButton : public Component, public UiPointerHandler {
 public:
  UiEvent<> onClick;
  bool interactable = true;
  // Tints over the graphic's own colour.
  Color disabledTint{0.78f, 0.8f, 0.86f, 0.6f};
  float pressedDarken = 0.18f;
  float hoverLighten = 0.12f;
  float pressedScale = 0.94f;
  // Played on every press the button acts on. Unset by default: the game's press handlers play
  // their own cues, so a default here would sound twice.
  std::function<void()> pressSound;

  UiImage* targetGraphic = nullptr;  // found on the object when created, if unset
  UiText* label = nullptr;           // found among the children when created, if unset

  bool IsInteractable() const override { return interactable; }
  bool IsPressed() const { return _pressed; }
  // Plays the sound and calls the handlers, as a press does (scripted taps).
  void Press();

  void OnPointerDown(const UiPointer&) override { _pressed = true; }
  void OnPointerUp(const UiPointer&) override { _pressed = false; }
  void OnPointerClick(const UiPointer&) override { Press(); }

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  UiCanvasGroup::Chain _groups;
  float _visualScale = 1;
  bool _pressed = false;
};

}  // namespace rw
