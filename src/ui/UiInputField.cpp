// Input field editing and its look (shown text, placeholder, caret, composition underline).
#include "ui/UiInputField.h"

#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "platform/TextInput.h"
#include "render/Font.h"
#include "ui/UiCanvas.h"
#include "ui/UiImage.h"
#include "ui/UiInput.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"
#include "ui/Utf8.h"

namespace rw {

// A characterLimit of zero or less means no cut. PrefixWithinUtf16 counts UTF-16 units but gives a
// byte length for substr, so with a limit of 3, "ab" and an emoji that needs two units (four in
// all) is cut to "ab".
std::string UiInputField::Limited(std::string_view text) const {
  if (characterLimit <= 0) return std::string(text);
  return std::string(text.substr(0, Utf8::PrefixWithinUtf16(text, size_t(characterLimit))));
}

// The comparison comes after the cut, so typing into a full field changes nothing and raises no
// event. _text is stored before the handlers run, so they read the new value through Text().
void UiInputField::SetText(std::string_view text) {
  std::string limited = Limited(text);
  if (limited == _text) return;
  _text = std::move(limited);
  onValueChanged.Invoke(_text);
}

void UiInputField::InsertText(std::string_view text) {
  if (!interactable) return;
  // Committed text takes the composition's place; left in, it would be shown a second time after
  // the text.
  _composition.clear();
  // Line breaks end editing rather than enter the name.
  std::string clean;
  for (char c : text)
    if (c != '\n' && c != '\r') clean += c;
  // New text goes at the end, where the caret is drawn; there is no insertion point inside the
  // text.
  SetText(_text + clean);
}

// Replaces the whole composition and ignores the cursor. _text is untouched, so onValueChanged
// stays quiet until the text is committed through InsertText.
void UiInputField::SetComposition(std::string_view composition, int) {
  if (!interactable) return;
  _composition = std::string(composition);
}

// Does nothing during a composition, so committed text is not eaten while the IME is still editing
// its own. Previous finds where the last character starts, so a multi-byte one goes as a whole.
void UiInputField::Backspace() {
  if (!interactable || !_composition.empty() || _text.empty()) return;
  SetText(std::string_view(_text).substr(0, Utf8::Previous(_text, _text.size())));
}

// A composition in progress is the IME's own: its Return commits it, not the field.
void UiInputField::Submit() {
  if (interactable && _composition.empty()) onSubmit.Invoke(_text);
}

void UiInputField::OnPointerClick(const UiPointer&) { UiInput::SetFocus(this); }

void UiInputField::OnFocusGained() {
  _focused = true;
  // Restarting the blink shows the caret at once.
  _blink = 0;
  if (UiRect* rect = Object().GetComponent<UiRect>()) {
    const CanvasView& screen = UiCanvas::Screen();
    Rect r = rect->CanvasRect();
    // a is the top left corner and b the bottom right, both y up. In a window 1000 pixels high,
    // a.y = 300 and b.y = 240 give the platform a top of 700 and a height of 60.
    Vec2 a = screen.CanvasToScreen({r.x, r.Top()});
    Vec2 b = screen.CanvasToScreen({r.Right(), r.y});
    // The input model's screen is y up; the platform wants y down.
    Rect window = screen.VisibleRect();
    float height = window.height * screen.Scale();
    TextInput::Start(int(a.x), int(height - a.y), int(b.x - a.x), int(a.y - b.y));
  }
}

void UiInputField::OnFocusLost() {
  // Makes a repeated call harmless: onEndEdit fires once for each focus gained.
  if (!_focused) return;
  _focused = false;
  _composition.clear();  // an uncommitted composition is not text
  TextInput::Stop();
  onEndEdit.Invoke(_text);
}

// A disabled field gives up the focus, which also closes the keyboard and raises onEndEdit.
void UiInputField::OnDisable() {
  if (UiInput::Focused() == this) UiInput::SetFocus(nullptr);
}

void UiInputField::OnLateUpdate() {
  // interactable is a plain public field, so switching it off during editing is noticed here.
  if (!interactable && _focused) UiInput::SetFocus(nullptr);
  if (_shownText != _text || _shownComposition != _composition) {
    _shownText = _text;
    _shownComposition = _composition;
    const std::string shown = _text + _composition;
    if (textComponent) textComponent->SetText(shown);
    // Caret and underline sit after the committed text and under the composition.
    Font* font = textComponent && textComponent->font ? textComponent->font : UiTheme::Default().font;
    _committedWidth = _compositionWidth = 0;
    if (font && textComponent) {
      Font::Style style;
      style.size = textComponent->size;
      _committedWidth = font->Measure(_text, style).x;
      // The difference of two measurements: a committed text 120 wide and 165 with the composition
      // give an underline of 45.
      if (!_composition.empty()) _compositionWidth = font->Measure(shown, style).x - _committedWidth;
    }
  }
  if (placeholder) placeholder->Object().SetActive(_text.empty() && _composition.empty());
  // Widths count from the text box's left edge inside the field.
  float inset = 0;
  if (textComponent)
    if (UiRect* own = Object().GetComponent<UiRect>(); own && textComponent->GetRect())
      inset = textComponent->GetRect()->LocalRect().x - own->LocalRect().x;
  const float committedWidth = inset + _committedWidth, compositionWidth = _compositionWidth;
  // Unscaled time keeps the caret blinking while game time is slowed or stopped.
  _blink += Time::unscaledDeltaTime;
  if (caret) {
    // Shown for the first 0.55 of each second.
    caret->Object().SetActive(_focused && std::fmod(_blink, 1.0f) < 0.55f);
    caret->GetRect()->anchoredPosition.x = committedWidth + compositionWidth + 4;
  }
  if (compositionUnderline) {
    compositionUnderline->Object().SetActive(_focused && !_composition.empty());
    UiRect* r = compositionUnderline->GetRect();
    r->anchoredPosition.x = committedWidth;
    r->sizeDelta.x = compositionWidth;
  }
}

}  // namespace rw
