// The ranking scene's component.
#include "game/frontend/RankingScene.h"

#include "backend/OnlineService.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/controller/SUniqueGameController.h"
#include "game/shared/FadeImage.h"
#include "game/controller/Localize.h"
#include "game/shared/RankingGroupUI.h"
#include "game/shared/SFadeCanvas.h"
#include "game/shared/SceneFlow.h"
#include "game/frontend/TopMenu.h"
#include "game/ranking/ServerData.h"
#include "ui/UiButton.h"
#include "ui/UiText.h"

namespace rw {
namespace {

// Takes the ranking scene from entry to exit: the entry fade leads to the date request, whose
// result puts the board on its list or its error. Each update then matches the leave button to the
// board's state, and the first press loads the top menu. The scene owns the server data and lends
// the board a plain pointer.
constexpr int kSE_UI_PUSH = 7;

// The leave button is the nearest ancestor of its caption that is a button.
SceneObject* LeaveButton(UiText* caption) {
  if (!caption) return nullptr;
  for (Transform* t = caption->Object().GetTransform().Parent(); t; t = t->Parent())
    if (t->Object().GetComponent<UiButton>()) return &t->Object();
  return nullptr;
}

}  // namespace

RankingScene::RankingScene() : _serverData(std::make_unique<ServerData>(OnlineService::Instance().Client())) {}
// Defined here, where ServerData is complete; the header only declares it, and unique_ptr needs
// the full type to delete it.
RankingScene::~RankingScene() = default;

void RankingScene::OnCreate() {
  if (_title) _title->SetText(Localize::GetText("Ranking"));
  _isFading = true;
  StartSequence(EntryFade());
}

Sequence RankingScene::EntryFade() {
  // Without a fade image there is nothing to wait for, and the date request starts at once.
  if (FadeImage* image = SFadeCanvas::FindFadeImage()) {
    image->SetRange(1);
    co_await image->PlayFade(SceneFlow::kFadeSeconds, 1, 0, false, nullptr);
  }
  _isFading = false;
  StartDateRequest();
}

void RankingScene::OnStart() {
  // Hidden until OnUpdate sees the board in its Show or Error state.
  if (SceneObject* leave = LeaveButton(_nextButtonText)) leave->SetActive(false);
  // The leave label in the saved language: "もどる" / "つぎへ" in Japanese.
  if (_nextButtonText) _nextButtonText->SetText(Localize::GetText(_from == FromScene::TopMenu ? "Back" : "Next"));
  if (SUniqueGameController* controller = SUniqueGameController::Instance())
    controller->PlayBGMIfNotPlay("msc_Ranking");
}

void RankingScene::StartDateRequest() {
  _serverData->ClearGotData();
  _serverData->StartGettingTodayDate(*this, [this](ServerData& server, ServerData::NetworkResult result) {
    if (!_rankingUI) return;
    // The board gets the server data before either call below, on an error too.
    _rankingUI->SetupAsSelfServerAccess(&server);
    if (result == ServerData::NetworkResult::Error)
      _rankingUI->ShowError();
    else
      _rankingUI->Show(RankingGroupUI::Ranking::Dayly);
  });
}

void RankingScene::OnUpdate() {
  SceneObject* leave = LeaveButton(_nextButtonText);
  if (!leave || !_rankingUI) return;
  const RankingGroupUI::RankingState state = _rankingUI->State();
  const bool shown = state == RankingGroupUI::RankingState::Show || state == RankingGroupUI::RankingState::Error;
  if (leave->ActiveSelf() != shown) leave->SetActive(shown);
}

void RankingScene::OnNextButton() {
  if (_hasPressedNext) return;
  _hasPressedNext = true;
  _cueSource.Play(kSE_UI_PUSH);
  // Tells the top menu where the player came from: Ranking for a visit from the menu,
  // ChallengeGame otherwise.
  TopMenu::s_from = _from == FromScene::TopMenu ? TopMenu::FromScene::Ranking : TopMenu::FromScene::ChallengeGame;
  SceneFlow::FadeOutAndLoad("TopMenu");
}

}  // namespace rw
