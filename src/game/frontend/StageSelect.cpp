// The stage select scene's component.
#include "game/frontend/StageSelect.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/TagLookup.h"
#include "game/shared/FadeImage.h"
#include "game/controller/Localize.h"
#include "game/shared/SFadeCanvas.h"
#include "game/shared/SceneFlow.h"
#include "game/frontend/TopMenu.h"
#include "game/frontend/WorldSelectListUI.h"
#include "game/shared/AdvertOffers.h"
#include "game/shared/LuckyAdsUI.h"
#include "game/shared/NoticeMessageUI.h"
#include "game/shared/PlayerContinueNumUI.h"
#include "game/level/TestLevel.h"
#include "ui/UiText.h"

namespace rw {
namespace {
// Runs stage selection between two fades. Creation sets up the captions and the continue counter
// and starts the entry fade; the start step opens the list by saved progress and may put up the
// mode notice and then the ad offer. Picking a world writes the run's starting state into the game
// controller before the next scene loads. One flag, set during both fades, blocks the buttons.
constexpr int kSE_UI_PUSH = 7;
constexpr int kSE_LIFEUPMAX = 50;
constexpr int kJGL_LUCKYBONUS = 51;
constexpr int kAllStages = 27;
}  // namespace

void StageSelect::OnCreate() {
  if (_sceneTitle) _sceneTitle->SetText(Localize::GetText("NormalTitle"));
  if (_backButtonTitle) _backButtonTitle->SetText(Localize::GetText("Back"));
  _noticeMessageUI = TagLookup::FindWithTag<NoticeMessageUI>("GameUI");
  SUniqueGameController* controller = SUniqueGameController::Instance();
  if (_playerContinueNumUI && controller) _playerContinueNumUI->Init(controller->_currentSaveData->_maxContinue);
  // Set before the sequence starts, as EntryFade clears it when the fade ends or when there is no
  // fade image.
  _isFadePending = true;
  StartSequence(EntryFade());
}

Sequence StageSelect::EntryFade() {
  if (FadeImage* image = SFadeCanvas::FindFadeImage())
    co_await image->PlayFade(SceneFlow::kFadeSeconds, 1, 0, false, nullptr);
  _isFadePending = false;
}

void StageSelect::OnStart() {
  SUniqueGameController* controller = SUniqueGameController::Instance();
  if (!controller) return;
  SaveData& save = *controller->_currentSaveData;
  // The controller's switch opens the full 27 in place of the saved progress.
  const int opened = controller->_isAllStageOpen ? kAllStages : save._openedStageIdx;
  if (_worldSelectListUI)
    _worldSelectListUI->Init(opened, [this](int world, int stage) { OnClickStageButton(world, stage); });
  if (!save.HasFlag(SaveData::Tutorial_StateSelect) && _noticeMessageUI) {
    _noticeMessageUI->Show(Localize::GetText("Text_NormalMode"), NoticeMessageUI::Type::OKButton);
    // The flag is set and saved on OK, so a notice left unanswered comes up again on the next
    // visit.
    _noticeMessageUI->_onOkButton = [this] {
      _noticeMessageUI->Hide();
      if (SUniqueGameController* c = SUniqueGameController::Instance()) {
        c->_currentSaveData->SetFlag(SaveData::Tutorial_StateSelect);
        c->SaveCurrentData();
      }
    };
  }
  // ShowLuckyAdsOffer uses _luckyAdsUI without a check of its own; the test here covers it.
  if (AdvertOffers::TakeStageSelectOffer(s_canAds, save, _luckyAdsProbability) && _luckyAdsUI)
    StartSequence(ShowLuckyAdsOffer());
  controller->PlayBGMIfNotPlay("msc_StageSelect");
}

// The offer to raise the saved continues; the mode notice of a first visit goes first.
Sequence StageSelect::ShowLuckyAdsOffer() {
  // OnStart shows the notice before it starts this sequence, so the wait sees it.
  if (_noticeMessageUI) co_await WaitUntil([this] { return !_noticeMessageUI->IsShown(); });
  _cueSource.Play(kJGL_LUCKYBONUS);
  _luckyAdsUI->Show(LuckyAdsUI::Msg::IncreasMaxRetryNums);
}

void StageSelect::Leave(const char* scene) {
  _isFadePending = true;  // no button counts after the fade-out has started
  SceneFlow::FadeOutAndLoad(scene);
}

void StageSelect::OnClickStageButton(int world, int /*stage*/) {
  if (_isFadePending) return;
  _cueSource.Play(kSE_UI_PUSH);
  if (SUniqueGameController* controller = SUniqueGameController::Instance()) {
    // The picked stage is ignored: world 0 starts at _startStageIdx, world 2 two full worlds
    // later.
    controller->_playStageIdx = controller->_startStageIdx + SUniqueGameController::kMaxStagePerOneWorld * world;
    // A new run begins with the saved maximum of continues.
    controller->_currentContinue = controller->_currentSaveData->_maxContinue;
    controller->_hasSeenRetryLuckyAds = false;
  }
  TestLevel::s_mode = TestLevel::Mode::Normal;
  Leave("NextLevel");
}

void StageSelect::OnClickBackButton() {
  if (_isFadePending) return;
  _cueSource.Play(kSE_UI_PUSH);
  TopMenu::s_from = TopMenu::FromScene::Title;
  Leave("TopMenu");
}

void StageSelect::OnAdsReward() {
  _cueSource.Play(kSE_LIFEUPMAX);
  SUniqueGameController* controller = SUniqueGameController::Instance();
  if (!controller) return;
  // The reward step returns the number that the counter then shows.
  const int maxContinue = AdvertOffers::GiveMaxContinueReward(*controller);
  if (_playerContinueNumUI) _playerContinueNumUI->ChangeNum(maxContinue);
}

}  // namespace rw
