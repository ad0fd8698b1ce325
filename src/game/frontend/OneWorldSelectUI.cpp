// One world's row of the stage select.
#include "game/frontend/OneWorldSelectUI.h"

#include <string>

#include "engine/SceneObject.h"
#include "game/art/Palette.h"
#include "game/frontend/StageButtonUI.h"
#include "ui/UiButton.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"

namespace rw {

// Sets up one row in a fixed order. OnCreate records the button, shadow and title colours before
// SetButtonActive can replace them, and creates the stage buttons through the factory function.
// Init must come later, as it passes the world only to stage buttons that already exist. A click
// then reports the stored world through _onClickWorldButton.
void OneWorldSelectUI::OnCreate() {
  if (_worldButton) _worldButton->onClick.AddListener([this] { OnClickWorldButton(); });
  if (_stageTitleText) _titleColor = _stageTitleText->color;
  if (_worldButton && _worldButton->targetGraphic) _faceColor = _worldButton->targetGraphic->color;
  if (_worldButton)
    for (Transform* child : _worldButton->GetTransform().Children())
      if (child->Object().Name() == "Shadow") _shadow = child->Object().GetComponent<UiImage>();
  if (_shadow) _shadowColor = _shadow->color;
  for (int s = 0; s < kStageNums && _stageButtonUIPrefab; ++s)
    _stageButtonUIs[s] = &_stageButtonUIPrefab(_stageButtonUIRoot ? *_stageButtonUIRoot : Object(), s);
}

void OneWorldSelectUI::Init(int world) {
  _world = world;
  if (_stageTitleText) _stageTitleText->SetText("STAGE " + std::to_string(world + 1));
  // The middle button gets the opposite pivot offset: with the default 0.2 the three receive 0.2,
  // -0.2 and 0.2.
  for (int s = 0; s < kStageNums; ++s)
    if (_stageButtonUIs[s]) _stageButtonUIs[s]->Init(world, s, s == 1 ? -_buttonPivotDiffX : _buttonPivotDiffX);
}

// Can be called repeatedly in either direction, because the unlocked colours come from the
// recorded fields and not from what is currently drawn.
void OneWorldSelectUI::SetButtonActive(bool b) {
  // Locked: a grey button, not a dimmed colourful one that still looks tappable.
  const Color locked = UiTheme::Default().disabled;
  if (_worldButton) {
    _worldButton->interactable = b;
    if (_worldButton->targetGraphic) _worldButton->targetGraphic->color = b ? _faceColor : locked;
  }
  if (_shadow) _shadow->color = b ? _shadowColor : Palette::Shade(locked, 0.25f);
  // The whole row fades with it, its stage marks included.
  UiCanvasGroup* row = Object().GetComponent<UiCanvasGroup>();
  // The group is added on the first call if the row has none, and found again on later calls.
  if (!row) row = &Object().AddComponent<UiCanvasGroup>();
  row->alpha = b ? 1.f : 0.5f;
  if (_stageTitleText) _stageTitleText->color = b ? _titleColor : UiTheme::Default().disabled;
}

bool OneWorldSelectUI::IsWorldButtonActive() const { return _worldButton && _worldButton->interactable; }

// The stage passed is always 0, so a world starts from its first stage.
void OneWorldSelectUI::OnClickWorldButton() {
  if (_onClickWorldButton) _onClickWorldButton(_world, 0);
}

}  // namespace rw
