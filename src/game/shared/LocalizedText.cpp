// Filling the text elements.
#include "game/shared/LocalizedText.h"

#include "engine/SceneObject.h"
#include "render/TextRenderer.h"
#include "ui/UiText.h"

namespace rw {

// Looks up the key's text and writes it to whichever of the two text components the object has, or
// both.
void LocalizedText::Renewal() {
  const std::string text = Localize::GetText(_key);
  if (auto* rich = Object().GetComponent<UiText>()) rich->SetText(text);
  if (auto* plain = Object().GetComponent<TextRenderer>()) plain->SetText(text);
}

}  // namespace rw
