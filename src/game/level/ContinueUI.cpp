// The continue screen.
#include "game/level/ContinueUI.h"

#include <chrono>
#include <string>

#include "audio/CueSheet_0.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/TweenService.h"
#include "engine/World.h"
#include "game/GameAssets.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/frontend/FadeImage.h"
#include "game/frontend/Localize.h"
#include "game/frontend/SFadeCanvas.h"
#include "ui/UiButton.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"

namespace rw {
namespace {

using Anchor = UiRect::Anchor;

bool IsChallenge(GameTables::Mode mode) { return mode == GameTables::Mode::Challenge; }

}  // namespace

ContinueUI& ContinueUI::Create(SceneObject& canvas) {
  UiRect& rootRect = UiFactory::Group(canvas, "ContinueUI", Anchor::Stretch, {0, 0}, {0, 0});
  SceneObject& root = rootRect.Object();
  root.SetTag("GameUI");
  root.AddComponent<UiCanvasGroup>();
  UiImage& dim = UiFactory::Image(root, "Dim", nullptr, Palette::Alpha(Palette::kInk, 0.45f), Anchor::Stretch, {0, 0}, {0, 0});
  dim.raycastTarget = true;
  UiRect& buttons = UiFactory::Group(root, "Buttons", Anchor::Center, {0, -120}, {900, 900});
  UiFactory::Panel(buttons.Object(), "Panel", Palette::kWhite, Anchor::Stretch, {0, 0}, {0, 0});
  UiText& title = UiFactory::Text(buttons.Object(), "Title", Localize::GetText("Text_Continue"), 64, Palette::kInk,
                                  Anchor::Top, {0, -60}, {820, 120});
  title.wrap = false;
  UiImage& icon = UiFactory::Image(buttons.Object(), "PlayerIcon",
                                   GameAssets::IsLoaded() ? GameAssets::Region("Player_Move") : nullptr, {1, 1, 1, 1}, Anchor::Top, {-90, -200}, {150, 150});
  icon.preserveAspect = true;
  UiText& counter = UiFactory::Text(buttons.Object(), "ContinueNum", "x 0", 80, Palette::kUiAccent, Anchor::Top,
                                    {90, -215}, {240, 130});
  counter.wrap = false;
  UiButton& restart = UiFactory::Button(buttons.Object(), "Continue", Localize::GetText("Text_ContinueButton"),
                                        Palette::kUiAccent, Anchor::Bottom, {0, 260}, {620, 170});
  UiButton& giveUp = UiFactory::Button(buttons.Object(), "GiveUp", Localize::GetText("Text_GiveUpButton"),
                                       Palette::kGreyMid, Anchor::Bottom, {0, 60}, {620, 170});
  auto& screen = root.AddComponent<ContinueUI>();
  screen._buttons = &buttons;
  screen._restart = &restart;
  screen._returnToTitle = &giveUp;
  screen._playerContinueUI = &counter;
  // The handlers play their own cues.
  restart.pressSound = [] {};
  giveUp.pressSound = [] {};
  restart.onClick.AddListener([&screen] { screen.ContinueGame(); });
  giveUp.onClick.AddListener([&screen] { screen.ReturnToTitle(); });
  return screen;
}

void ContinueUI::OnCreate() {
  _canvasGroup = Object().GetComponent<UiCanvasGroup>();
  if (_canvasGroup) _canvasGroup->SetVisible(false, false, false);
  if (_buttons) {
    _restingPosition = _buttons->anchoredPosition;
    _buttons->Object().SetActive(false);
  }
  _fadeImage = SFadeCanvas::FindFadeImage();
}

bool ContinueUI::IsShown() const { return _canvasGroup && _canvasGroup->alpha > 0; }

void ContinueUI::Show(Mode gameMode, bool isTimeStop) {
  _gameMode = gameMode;
  if (isTimeStop) {
    _preservedTimeScale = Time::timeScale;
    _preservedFixedDeltaTime = Time::fixedDeltaTime;
    Time::timeScale = 0;
    _isTimeStopper = true;
  }
  if (_buttons) _buttons->Object().SetActive(true);
  if (_canvasGroup) _canvasGroup->SetVisible(true, true, true);
  if (_restart) _restart->interactable = false;
  if (_returnToTitle) _returnToTitle->interactable = false;
  StartSequence(SlideIn());
  SUniqueGameController* game = SUniqueGameController::Instance();
  if (!IsChallenge(gameMode) && game) {
    ShowContinueNum(false);
    if (game->_currentContinue <= 0 && !game->_hasSeenRetryLuckyAds) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
      Random::Seed(static_cast<uint32_t>(ms.count() % 1000));
      if (_adsProbabiliry >= Random::Range(1, 101) && CanOfferRetryAds()) _cueSource.Play(CueSheet_0::JGL_LUCKYBONUS);
    }
  } else if (_playerContinueUI) {
    _playerContinueUI->Object().SetActive(false);
  }
}

Sequence ContinueUI::SlideIn() {
  if (_buttons) {
    bool done = false;
    UiRect* rect = _buttons;
    const Vec3 rest{_restingPosition.x, _restingPosition.y, 0};
    GetWorld()
        .Tweens()
        .MoveAtSpeed(rest + _motionPosDiff, rest, _motionSpeed, [rect](Vec3 p) { rect->anchoredPosition = {p.x, p.y}; })
        .SetEase(Ease::Type::OutBack)
        .SetClock(TweenService::Clock::Real)
        .SetOwner(this)
        .OnComplete([&done] { done = true; });
    co_await WaitUntil([&done] { return done; });
  }
  SUniqueGameController* game = SUniqueGameController::Instance();
  if (_restart) _restart->interactable = IsChallenge(_gameMode) || (game && game->_currentContinue > 0);
  if (_returnToTitle) _returnToTitle->interactable = true;
}

Sequence ContinueUI::SlideOut() {
  if (!_buttons) co_return;
  bool done = false;
  UiRect* rect = _buttons;
  const Vec3 from{rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
  GetWorld()
      .Tweens()
      .MoveAtSpeed(from, from + _motionPosDiff, _motionSpeed, [rect](Vec3 p) { rect->anchoredPosition = {p.x, p.y}; })
      .SetEase(Ease::Type::InBack)
      .SetClock(TweenService::Clock::Real)
      .SetOwner(this)
      .OnComplete([&done] { done = true; });
  co_await WaitUntil([&done] { return done; });
}

void ContinueUI::ShowContinueNum(bool emphasis) {
  SUniqueGameController* game = SUniqueGameController::Instance();
  if (!_playerContinueUI || !game) return;
  _playerContinueUI->Object().SetActive(true);
  _playerContinueUI->SetText("x " + std::to_string(game->_currentContinue));
  _playerContinueUI->GetTransform().SetLocalScale(emphasis ? Vec3{1.25f, 1.25f, 1} : Vec3{1, 1, 1});
}

void ContinueUI::ContinueGame() {
  if (_cantTapped) return;
  _cantTapped = true;
  StartSequence(Continue());
}

Sequence ContinueUI::Continue() {
  if (!IsChallenge(_gameMode)) {
    _cueSource.Play(CueSheet_0::SE_LIFEDOWN);
    if (SUniqueGameController* game = SUniqueGameController::Instance()) game->_currentContinue -= 1;
    ShowContinueNum(true);
    co_await WaitRealSeconds{0.8f};
  } else {
    _cueSource.Play(CueSheet_0::SE_UI_PUSH);
  }
  co_await SlideOut();
  if (_fadeImage) co_await _fadeImage->PlayFade(1, 0, 1, false, nullptr);
  if (IsChallenge(_gameMode) && IsVideoAdReady() && Random::Range(0.f, 1.f) <= _retryChallengeAdsRatio) {
    _hasAdsFInished = false;
    co_await WaitUntil([this] { return _hasAdsFInished; });
  }
  RetryGame();
}

void ContinueUI::HandleShowResult(int /*result*/) {
  if (SUniqueGameController* game = SUniqueGameController::Instance()) game->BGMCueSource().Resume();
  _hasAdsFInished = true;
}

void ContinueUI::RestoreTime() {
  if (!_isTimeStopper) return;
  Time::timeScale = _preservedTimeScale;
  Time::fixedDeltaTime = _preservedFixedDeltaTime;
}

void ContinueUI::RetryGame() {
  RestoreTime();
  GetWorld().LoadScene("TestLevel");
  if (SUniqueGameController* game = SUniqueGameController::Instance(); game && game->_continueCntr > 2) game->_continueCntr = 0;
}

void ContinueUI::ReturnToTitle() {
  if (_cantTapped) return;
  _cueSource.Play(CueSheet_0::SE_UI_PUSH);
  _cantTapped = true;
  StartSequence(GiveUp());
}

Sequence ContinueUI::GiveUp() {
  co_await SlideOut();
  if (_fadeImage) co_await _fadeImage->PlayFade(1, 0, 1, false, nullptr);
  RestoreTime();
  // The top menu's and stage select's statics (where the player came from, the pending advert
  // offer) belong to those screens; they read them when they start.
  GetWorld().LoadScene(IsChallenge(_gameMode) ? "TopMenu" : "StageSelect");
}

void ContinueUI::IncreaseRetryNums() {
  _cantTapped = true;
  SUniqueGameController* game = SUniqueGameController::Instance();
  if (!game) return;
  game->_hasSeenRetryLuckyAds = true;
  StartSequence(AddRetries(game->_currentSaveData->_maxContinue / 2));
}

Sequence ContinueUI::AddRetries(int count) {
  for (int i = 0; i < count; ++i) {
    _cueSource.Play(CueSheet_0::SE_LIFEUP);
    if (SUniqueGameController* game = SUniqueGameController::Instance()) game->_currentContinue += 1;
    ShowContinueNum(true);
    co_await WaitRealSeconds{0.3f};
  }
  if (_restart) _restart->interactable = true;
  _cantTapped = false;
}

}  // namespace rw
