// A one-line text field: tap to focus (the platform's keyboard and IME open), committed text
// limited to characterLimit UTF-16 code units, the IME's composition shown underlined after the
// text and not counted until committed, a blinking caret, and a placeholder while empty.
#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "ui/UiEvent.h"
#include "ui/UiPointerHandler.h"

namespace rw {

class UiImage;
class UiText;

class UiInputField : public Component, public UiPointerHandler {
 public:
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  UiEvent<const std::string&> onSubmit;  // Return, or the phone keyboard's Done, while focused
  bool interactable = true;
  int characterLimit = 0;  // UTF-16 code units; 0 for none
  UiText* textComponent = nullptr;
  UiText* placeholder = nullptr;
  UiImage* caret = nullptr;
  UiImage* compositionUnderline = nullptr;

  const std::string& Text() const { return _text; }
  // Cut to the limit at a whole character.
  void SetText(std::string_view text);
  const std::string& Composition() const { return _composition; }
  bool IsFocused() const { return _focused; }

  // From the platform through UiInput while focused.
  void InsertText(std::string_view text);
  void SetComposition(std::string_view composition, int cursor);
  void Backspace();
  void Submit();
  void OnFocusGained();
  void OnFocusLost();

  bool IsInteractable() const override { return interactable; }
  void OnPointerClick(const UiPointer&) override;

 protected:
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  std::string Limited(std::string_view text) const;

  std::string _text;
  std::string _composition;
  bool _focused = false;
  float _blink = 0;
  // What the shown text and the caret were laid out for.
  std::string _shownText, _shownComposition;
  float _committedWidth = 0, _compositionWidth = 0;
};

}  // namespace rw
