// The legacy command title.
#include "game/frontend/TitleScene.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/controller/SUniqueGameController.h"
#include "game/frontend/TitleCommandSelectUI.h"
#include "game/shared/AdvertOffers.h"

namespace rw {

// Runs the legacy title's commands from the controller's progress. RenewalTitleButton decides what
// is shown and caches whether the advert offer exists; StartContinueGame later tests that cached
// flag instead of asking again. Both ways into play set the controller's stage index first and
// then load "NextLevel", which loads even when there is no controller.
void TitleScene::RenewalTitleButton() {
  SUniqueGameController* controller = SUniqueGameController::Instance();
  if (!controller) return;
  const bool hasCheckpoint = controller->_respawnStageIdx > 0;
  if (_commandUI) _commandUI->Show(hasCheckpoint, controller->Save().ContinueStageIdx().has_value());
  _doesCMExist = AdvertOffers::DoesCMExist(*controller);
  if (_cmUI) _cmUI->SetActive(hasCheckpoint && _doesCMExist);
}

void TitleScene::StartNewGame() {
  if (SUniqueGameController* controller = SUniqueGameController::Instance()) {
    controller->_playStageIdx = 0;
    controller->_continueCntr = 0;
  }
  GetWorld().LoadScene("NextLevel");
}

void TitleScene::StartContinueGame() {
  if (!_doesCMExist) {
    StartContinueGameImpl();
    return;
  }
  // With the advert notice up, continuing first needs a rewarded video; none ready, nothing happens.
  AdvertOffers::TryPlayTitleAdvert([this] { StartContinueGameImpl(); });
}

void TitleScene::StartContinueGameImpl() {
  if (SUniqueGameController* controller = SUniqueGameController::Instance()) {
    controller->_playStageIdx = controller->_respawnStageIdx;
    // A count of 2 is kept, while 3 or more starts again from 0.
    if (controller->_continueCntr > 2) controller->_continueCntr = 0;
  }
  GetWorld().LoadScene("NextLevel");
}

void TitleScene::DeleteSaveData() {
  SUniqueGameController* controller = SUniqueGameController::Instance();
  if (!controller) return;
  // Both copies must go before the refresh, because continue is shown from _respawnStageIdx and
  // reset from the stored index.
  controller->_respawnStageIdx = 0;
  controller->Save().DeleteContinueStageIdx();
  RenewalTitleButton();
}

}  // namespace rw
