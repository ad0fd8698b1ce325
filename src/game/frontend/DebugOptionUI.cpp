// Debug option handlers.
#include "game/frontend/DebugOptionUI.h"

#include <string>

#include "game/controller/SUniqueGameController.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

namespace rw {

// Copies three settings between the panel's controls and the game controller: OnStart fills the
// controls, and the handlers write each change back. Without a controller they all do nothing.
void DebugOptionUI::OnStart() {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  if (!game) return;
  // Set without notifying, so that filling the controls does not run the handlers and write back.
  if (_isPlayerInvinsible) _isPlayerInvinsible->SetIsOnWithoutNotify(game->_isPlayerInvincible);
  if (_isAllStageOpen) _isAllStageOpen->SetIsOnWithoutNotify(game->_isAllStageOpen);
  if (_startStageIdx) _startStageIdx->SetValueWithoutNotify(static_cast<float>(game->_startStageIdx));
  ShowStartStageIdx(game->_startStageIdx);
}

void DebugOptionUI::OnToggleIsPlayerInvinsible() {
  if (SUniqueGameController* game = SUniqueGameController::Instance())
    game->_isPlayerInvincible = _isPlayerInvinsible->IsOn();
}

void DebugOptionUI::OnToggleIsAllStageOpen() {
  if (SUniqueGameController* game = SUniqueGameController::Instance()) game->_isAllStageOpen = _isAllStageOpen->IsOn();
}

void DebugOptionUI::OnChangeStartStageIdx() {
  SUniqueGameController* game = SUniqueGameController::Instance();
  if (!game) return;
  game->_startStageIdx = static_cast<int>(_startStageIdx->Value());
  // Shows the stored whole number, not the slider's raw position.
  ShowStartStageIdx(game->_startStageIdx);
}

void DebugOptionUI::ShowStartStageIdx(int value) {
  if (startStageIdxValue) startStageIdxValue->SetText(std::to_string(value));
}

}  // namespace rw
