// One stage's button in a world row.
#include "game/frontend/StageButtonUI.h"

#include <string>

#include "engine/SceneObject.h"
#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"

namespace rw {

// Labels one stage button, gives it a picture and remembers its indices. These are 0-based inside
// and 1-based in the label, and pictures repeat by remainder: world 1, stage 2 reads "2-3" and
// with four sprites takes sprite 5 % 4 = 1. Old listeners go first, so a second Init doesn't add
// another.
void StageButtonUI::Init(int world, int stage, float pivotDiffX) {
  if (_text) _text->SetText(std::to_string(world + 1) + "-" + std::to_string(stage + 1));
  _world = world;
  _stage = stage;
  if (_button) {
    _button->onClick.RemoveAllListeners();
    _button->onClick.AddListener([this] { OnButton(); });
  }
  if (UiRect* rect = Object().GetComponent<UiRect>()) rect->pivot.x = 0.5f + pivotDiffX;
  if (_image && !_sprites.empty()) _image->region = _sprites[(stage + 3 * world) % _sprites.size()];
}

void StageButtonUI::SetButtonActive(bool b) {
  if (_button) _button->interactable = b;
}

// False when there is no button.
bool StageButtonUI::IsButtonActive() const { return _button && _button->interactable; }

}  // namespace rw
