// One world's row of the stage select.
#include "game/frontend/OneWorldSelectUI.h"

#include <string>

#include "engine/SceneObject.h"
#include "game/frontend/StageButtonUI.h"
#include "ui/UiButton.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiText.h"
#include "ui/UiTheme.h"

namespace rw {

void OneWorldSelectUI::OnCreate() {
  if (_worldButton) _worldButton->onClick.AddListener([this] { OnClickWorldButton(); });
  if (_stageTitleText) _titleColor = _stageTitleText->color;
  for (int s = 0; s < kStageNums && _stageButtonUIPrefab; ++s)
    _stageButtonUIs[s] = &_stageButtonUIPrefab(_stageButtonUIRoot ? *_stageButtonUIRoot : Object(), s);
}

void OneWorldSelectUI::Init(int world) {
  _world = world;
  if (_stageTitleText) _stageTitleText->SetText("STAGE " + std::to_string(world + 1));
  for (int s = 0; s < kStageNums; ++s)
    if (_stageButtonUIs[s]) _stageButtonUIs[s]->Init(world, s, s == 1 ? -_buttonPivotDiffX : _buttonPivotDiffX);
}

void OneWorldSelectUI::SetButtonActive(bool b) {
  if (_worldButton) {
    _worldButton->interactable = b;
    // Locked: a flat grey button, not a dimmed colourful one that still looks tappable.
    _worldButton->disabledTint = {0.62f, 0.64f, 0.7f, 1};
  }
  // The whole row fades with it, its stage marks included.
  UiCanvasGroup* row = Object().GetComponent<UiCanvasGroup>();
  if (!row) row = &Object().AddComponent<UiCanvasGroup>();
  row->alpha = b ? 1.f : 0.5f;
  if (_stageTitleText) _stageTitleText->color = b ? _titleColor : UiTheme::Default().disabled;
}

bool OneWorldSelectUI::IsWorldButtonActive() const { return _worldButton && _worldButton->interactable; }

void OneWorldSelectUI::OnClickWorldButton() {
  if (_onClickWorldButton) _onClickWorldButton(_world, 0);
}

}  // namespace rw
