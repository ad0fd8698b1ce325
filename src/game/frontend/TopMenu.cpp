// The top menu scene's component.
#include "game/frontend/TopMenu.h"

#include "backend/AdvertService.h"
#include "backend/OnlineService.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/controller/SUniqueGameController.h"
#include "game/shared/FadeImage.h"
#include "game/controller/Localize.h"
#include "game/frontend/RankingScene.h"
#include "game/shared/SFadeCanvas.h"
#include "game/shared/SceneFlow.h"
#include "game/frontend/TopMenuButtonGroupUI.h"
#include "game/shared/AdvertOffers.h"
#include "game/level/TestLevel.h"
#include "game/ranking/ChallengeLogin.h"
#include "game/ranking/RankingAccount.h"
#include "ui/UiText.h"

namespace rw {

// Fades the top menu in, keeps the title text in step with the button group, and leads out to the
// other scenes. Clicks do nothing while the entry fade runs, and the first choice that leaves the
// scene blocks the others that would. A challenge takes the longest way out: fade, log-in, perhaps
// an advert, then the level load, all in one chain of sequences.
TopMenu::TopMenu() = default;
// Defined here, where RankingAccount and ChallengeLogin are complete types, because the unique_ptr
// members need that to delete them.
TopMenu::~TopMenu() = default;

void TopMenu::OnCreate() {
  _isFading = true;
  StartSequence(EntryFade());
}

Sequence TopMenu::EntryFade() {
  if (FadeImage* image = SFadeCanvas::FindFadeImage()) {
    // Puts the image at the value the fade starts from, 1, before the sequence first waits.
    image->SetRange(1);
    co_await image->PlayFade(SceneFlow::kFadeSeconds, 1, 0, false, nullptr);
  } else {
    co_await NextFrame{};  // the scene's other components are created by then
  }
  _isFading = false;
  // An arrival from anywhere but the title opens straight on the challenge buttons; OnStart picks
  // the title text by the same test.
  if (_buttonGroupUI)
    _buttonGroupUI->Show(s_from == FromScene::Title ? TopMenuButtonGroupUI::Layout::Top
                                                    : TopMenuButtonGroupUI::Layout::Challenge);
}

void TopMenu::OnStart() {
  RenewalTitletext(s_from == FromScene::Title ? "TopMenu" : "ChallengeTitle");
  if (SUniqueGameController* controller = SUniqueGameController::Instance()) controller->PlayBGMIfNotPlay("msc_Main");
}

void TopMenu::RenewalTitletext(const std::string& key) {
  if (_title) _title->SetText(Localize::GetText(key));
}

void TopMenu::OnClickStageMode() {
  if (_isFading || _isLeaving) return;
  _isLeaving = true;
  SceneFlow::FadeOutAndLoad("StageSelect");
}

void TopMenu::OnClickPlayChallengeMode() {
  if (_isFading || _isLeaving) return;
  // Set before the fade starts, so a second tap during it cannot begin another scene change;
  // nothing here clears it again.
  _isLeaving = true;
  TestLevel::s_mode = TestLevel::Mode::Challenge;
  StartSequence(FadeOutAndLogin());
}

Sequence TopMenu::FadeOutAndLogin() {
  if (FadeImage* image = SFadeCanvas::FindFadeImage())
    co_await image->PlayFade(SceneFlow::kFadeSeconds, 0, 1, false, nullptr);
  co_await LoginAndStartChallengeMode();
}

void TopMenu::OnClickRanking() {
  if (_isFading || _isLeaving) return;
  _isLeaving = true;
  RankingScene::_from = RankingScene::FromScene::TopMenu;
  SceneFlow::FadeOutAndLoad("RankingScene");
}

void TopMenu::OnClickChallengeMode() {
  if (!_isFading) RenewalTitletext("ChallengeTitle");
}

void TopMenu::OnClickSetting() {
  if (!_isFading) RenewalTitletext("Option");
}

void TopMenu::OnClickBackFromChallengeMode() {
  if (!_isFading) RenewalTitletext("TopMenu");
}

void TopMenu::OnClickBackFromOption() {
  if (_isFading) return;
  if (SUniqueGameController* controller = SUniqueGameController::Instance()) controller->SaveCurrentData();
  RenewalTitletext("TopMenu");
}

Sequence TopMenu::LoginAndStartChallengeMode() {
  if (SUniqueGameController* controller = SUniqueGameController::Instance()) {
    OnlineService& online = OnlineService::Instance();
    // The account and the log-in are members, not locals, and the log-in is built on the account,
    // so the account must be created first.
    _account = std::make_unique<RankingAccount>(online.Client(), controller->Save().Store(), online.Settings().registerPass);
    _login = std::make_unique<ChallengeLogin>(*_account);
    co_await _login->Run(controller->UserName());
  }
  if (AdvertOffers::ShouldShowStartChallengeAds(_startChallengeAdsRatio)) {
    // Cleared before Play, so that a result reported at once is not overwritten and the wait below
    // still ends.
    _hasAdsFInished = false;
    if (SUniqueGameController* controller = SUniqueGameController::Instance()) controller->BGMCueSource().Pause();
    AdvertOffers::Play(AdvertService::kPlacementVideo, nullptr,
                       [this](AdvertService::ShowResult result) { HandleShowResult(result); });
    // Play starts once the advert has gone, not under it.
    while (!_hasAdsFInished) co_await NextFrame{};
  }
  GetWorld().LoadScene("TestLevel");
}

// The result's value is ignored: however the advert ended, the music resumes and the waiting
// sequence may load the level.
void TopMenu::HandleShowResult(AdvertService::ShowResult /*result*/) {
  if (SUniqueGameController* controller = SUniqueGameController::Instance()) controller->BGMCueSource().Resume();
  _hasAdsFInished = true;
}

}  // namespace rw
