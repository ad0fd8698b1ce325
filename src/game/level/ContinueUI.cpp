// The continue screen.
#include "game/level/ContinueUI.h"

#include <memory>

#include "backend/OnlineService.h"
#include "game/controller/RunEvents.h"
#include "game/ranking/RunTicketRequest.h"

#include "game/controller/CueSheet_0.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/TweenService.h"
#include "engine/World.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/shared/FadeImage.h"
#include "game/shared/SFadeCanvas.h"
#include "game/controller/SceneHandoff.h"
#include "game/shared/FrontendKit.h"
#include "game/shared/LocalizedText.h"
#include "game/shared/AdvertOffers.h"
#include "game/shared/LuckyAdsUI.h"
#include "game/shared/PlayerContinueNumUI.h"
#include "game/controller/GameClock.h"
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

// The card's height with the continue counter, and without it (challenge mode has no counter, so
// the buttons close up under the ribbon).
constexpr Vec2 kCardSize{900, 900};
// The card is 240 shorter than with the counter. The ribbon hangs from the top edge and both
// buttons stand on the bottom edge, so changing the height alone brings them together.
constexpr Vec2 kCardSizeWithoutCounter{900, 660};

}  // namespace

// Builds the screen and wires it to its widgets. The click handlers hold a reference to the
// component, which lives on the root object that also carries the buttons and the advert offer.
ContinueUI& ContinueUI::Create(SceneObject& canvas) {
  UiRect& rootRect = UiFactory::Group(canvas, "ContinueUI", Anchor::Stretch, {0, 0}, {0, 0});
  SceneObject& root = rootRect.Object();
  root.SetTag("GameUI");
  // OnCreate looks this group up on the same object; without it the screen could be neither hidden
  // nor shown, and IsShown would stay false.
  root.AddComponent<UiCanvasGroup>();
  // The frozen play field stays in view, washed in the front end's pale blue, with its bubbles.
  UiImage& dim = UiFactory::Image(root, "Dim", nullptr, Palette::Alpha(Palette::kInk, 0.35f), Anchor::Stretch, {0, 0}, {0, 0});
  dim.GetRect()->fillScreen = true;
  // Takes pointer hits across the screen, so presses beside the card don't reach UI underneath.
  dim.raycastTarget = true;
  FrontendKit::Backdrop(root, Palette::Alpha(FrontendKit::kBackdropColor, 0.55f));

  UiRect& buttons = UiFactory::Group(root, "Buttons", Anchor::Center, {0, -160}, kCardSize);
  UiFactory::Panel(buttons.Object(), "Panel", Palette::kWhite, Anchor::Stretch, {0, 0}, {0, 0});
  UiImage& band = UiFactory::Panel(buttons.Object(), "Ribbon", Palette::kWater, Anchor::Top, {0, -30}, {700, 130});
  band.raycastTarget = false;
  UiText& title = FrontendKit::KeyedText(band.Object(), "Title", "Text_Continue", 56, Palette::kWhite, Anchor::Stretch,
                                         {0, 2}, {0, 0});
  title.outlineWidth = 5;
  title.outlineColor = Palette::kWaterDeep;
  title.wrap = false;
  title.raycastTarget = false;
  PlayerContinueNumUI& counter = PlayerContinueNumUI::Create(buttons.Object(), {0, -200});
  counter.GetTransform().SetLocalScale({1.15f, 1.15f, 1});
  UiButton& restart = FrontendKit::BigButton(buttons.Object(), "Continue", "", FrontendKit::kButtonColors[1],
                                             Anchor::Bottom, {0, 250}, {640, 170});
  restart.label->Object().AddComponent<LocalizedText>("Text_ContinueButton");
  UiButton& giveUp = FrontendKit::BigButton(buttons.Object(), "GiveUp", "", FrontendKit::kBackColor, Anchor::Bottom,
                                            {0, 60}, {640, 150});
  giveUp.label->Object().AddComponent<LocalizedText>("Text_GiveUpButton");

  auto& screen = root.AddComponent<ContinueUI>();
  screen._buttons = &buttons;
  screen._restart = &restart;
  screen._returnToTitle = &giveUp;
  screen._playerContinueUI = &counter;
  // Above the panel, clear of its slide.
  LuckyAdsUI& offer = LuckyAdsUI::Create(root, {0, -110});
  offer._onGiveReward.AddListener([&screen] { screen.IncreaseRetryNums(); });
  screen._luckyAdsUI = &offer;
  // The handlers play their own cues.
  restart.onClick.AddListener([&screen] { screen.ContinueGame(); });
  giveUp.onClick.AddListener([&screen] { screen.ReturnToTitle(); });
  return screen;
}

void ContinueUI::OnCreate() {
  _canvasGroup = Object().GetComponent<UiCanvasGroup>();
  if (_canvasGroup) _canvasGroup->SetVisible(false, false, false);
  if (_buttons) {
    // Both ends of the entry slide are measured from this position, so it is read before anything
    // moves the card.
    _restingPosition = _buttons->anchoredPosition;
    _buttons->Object().SetActive(false);
  }
  _fadeImage = SFadeCanvas::FindFadeImage();
}

// Goes by the opacity alone. SlideOut moves only the card, so this stays true while the screen is
// fading to the next scene.
bool ContinueUI::IsShown() const { return _canvasGroup && _canvasGroup->alpha > 0; }

// Freezes the game clock if asked, fits the card to the mode, and starts the slide with both
// buttons disabled. The counter and the advert offer belong to the modes other than challenge.
void ContinueUI::Show(Mode gameMode, bool isTimeStop) {
  _gameMode = gameMode;
  if (isTimeStop) {
    // Read before the scale is set to zero, since RestoreTime puts these values back when the
    // screen is left.
    _preservedTimeScale = GameClock::Scale();
    _preservedFixedDeltaTime = GameClock::FixedStep();
    GameClock::SetScale(0);
    _isTimeStopper = true;
  }
  if (_buttons) {
    _buttons->sizeDelta = IsChallenge(gameMode) ? kCardSizeWithoutCounter : kCardSize;
    _buttons->Object().SetActive(true);
  }
  if (_canvasGroup) _canvasGroup->SetVisible(true, true, true);
  // Presses during the slide would start a second movement of the same card; SlideIn enables the
  // buttons once it has come to rest.
  if (_restart) _restart->interactable = false;
  if (_returnToTitle) _returnToTitle->interactable = false;
  StartSequence(SlideIn());
  SUniqueGameController* game = SUniqueGameController::Instance();
  if (!IsChallenge(gameMode) && game) {
    ShowContinueNum(false);
    // The offer needs both the draw in ShouldOfferRetryNums and an advert that can be played, so
    // the bonus cue isn't heard without an offer behind it.
    if (_luckyAdsUI && AdvertOffers::ShouldOfferRetryNums(*game, _adsProbabiliry) && _luckyAdsUI->CanPlayAds()) {
      _cueSource.Play(CueSheet_0::JGL_LUCKYBONUS);
      _luckyAdsUI->Show(LuckyAdsUI::Msg::GetRetryNums);
    }
  } else if (_playerContinueUI) {
    _playerContinueUI->Object().SetActive(false);
  }
}

// Moves the card from its offset to its resting place and only then decides which buttons work.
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
  // With no continues left the button stays disabled, and an advert reward can enable it later
  // through AddRetries. Challenge mode spends no continues, so there it is enabled regardless.
  if (_restart) _restart->interactable = IsChallenge(_gameMode) || (game && game->_currentContinue > 0);
  if (_returnToTitle) _returnToTitle->interactable = true;
}

Sequence ContinueUI::SlideOut() {
  if (!_buttons) co_return;
  bool done = false;
  UiRect* rect = _buttons;
  // Starts from where the card is now, not from its resting place, so it doesn't jump if it was
  // moved.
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

// Shows the controller's current number, so callers change _currentContinue first. With emphasis
// the number goes through ChangeNum, as when one is spent or won; without it Init just sets the
// starting value.
void ContinueUI::ShowContinueNum(bool emphasis) {
  SUniqueGameController* game = SUniqueGameController::Instance();
  if (!_playerContinueUI || !game) return;
  _playerContinueUI->Object().SetActive(true);
  if (emphasis)
    _playerContinueUI->ChangeNum(game->_currentContinue);
  else
    _playerContinueUI->Init(game->_currentContinue);
}

void ContinueUI::ContinueGame() {
  // One flag guards both buttons, so the first choice wins and the other is ignored. It also
  // blocks them while AddRetries is counting up a reward.
  if (_cantTapped) return;
  _cantTapped = true;
  StartSequence(Continue());
}

// Spends a continue or requests a new run ticket, slides and fades out, perhaps plays an advert,
// and reloads the level once everything it waits for has arrived.
Sequence ContinueUI::Continue() {
  // A new challenge run asks for its own ticket while the menu slides and fades out.
  auto ticketAnswered = std::make_shared<bool>(true);
  if (IsChallenge(_gameMode) && !RunEvents::CurrentRecording().build.empty()) {
    *ticketAnswered = !RunTicketRequest::SendAsync(OnlineService::Instance().Client(),
                                                   [ticketAnswered] { *ticketAnswered = true; });
  }
  if (!IsChallenge(_gameMode)) {
    _cueSource.Play(CueSheet_0::SE_LIFEDOWN);
    // Lowered before the counter is refreshed: with 3 left, the player sees it change to 2. The
    // pause that follows gives time to see it, in real seconds because the game clock may be
    // stopped.
    if (SUniqueGameController* game = SUniqueGameController::Instance()) game->_currentContinue -= 1;
    ShowContinueNum(true);
    co_await WaitRealSeconds{0.8f};
  } else {
    _cueSource.Play(CueSheet_0::SE_UI_PUSH);
  }
  co_await SlideOut();
  if (_fadeImage) co_await _fadeImage->PlayFade(1, 0, 1, false, nullptr);
  if (IsChallenge(_gameMode) && AdvertOffers::ShouldShowRetryChallengeAds(_retryChallengeAdsRatio)) {
    // Cleared before the advert is started, since a result arriving during Play would otherwise be
    // wiped out and the wait below would never end.
    _hasAdsFInished = false;
    SUniqueGameController* game = SUniqueGameController::Instance();
    AdvertOffers::Play("video", game ? &game->BGMCueSource() : nullptr,
                       [this](AdvertOffers::ShowResult result) { HandleShowResult(static_cast<int>(result)); });
    co_await WaitUntil([this] { return _hasAdsFInished; });
  }
  // The level isn't reloaded until the ticket request has been answered. Outside challenge mode
  // the flag was true from the start, so nothing is waited for.
  co_await WaitUntil([ticketAnswered] { return *ticketAnswered; });
  RetryGame();
}

// The music was resumed by the advert player before this runs.
void ContinueUI::HandleShowResult(int /*result*/) { _hasAdsFInished = true; }

void ContinueUI::RestoreTime() {
  // Nothing was saved unless Show stopped the clock, so there is nothing to put back.
  if (!_isTimeStopper) return;
  GameClock::SetScale(_preservedTimeScale);
  GameClock::SetFixedStep(_preservedFixedDeltaTime);
}

void ContinueUI::RetryGame() {
  // The clock is reached through static calls and isn't part of this screen, so a scale left at
  // zero would carry over into the reloaded level.
  RestoreTime();
  GetWorld().LoadScene("TestLevel");
  // Starts over once it has gone past 2: a count of 3 becomes 0, while 2 is left as it is.
  if (SUniqueGameController* game = SUniqueGameController::Instance(); game && game->_continueCntr > 2) game->_continueCntr = 0;
}

void ContinueUI::ReturnToTitle() {
  if (_cantTapped) return;
  _cueSource.Play(CueSheet_0::SE_UI_PUSH);
  _cantTapped = true;
  StartSequence(GiveUp());
}

// Leaves for the top menu after a challenge and for the stage select otherwise. The handoff values
// are static and are set before the load, so that the next scene finds them.
Sequence ContinueUI::GiveUp() {
  co_await SlideOut();
  if (_fadeImage) co_await _fadeImage->PlayFade(1, 0, 1, false, nullptr);
  RestoreTime();
  if (IsChallenge(_gameMode)) {
    SceneHandoff::s_from = SceneHandoff::FromScene::ChallengeGame;
    GetWorld().LoadScene("TopMenu");
    co_return;
  }
  SceneHandoff::s_from = SceneHandoff::FromScene::Title;
  // Only ever raises the flag here; when no advert is due, the value it had before is left alone.
  if (SUniqueGameController* game = SUniqueGameController::Instance(); game && AdvertOffers::CanAdsAfterGivingUp(*game))
    SceneHandoff::s_canAds = true;
  GetWorld().LoadScene("StageSelect");
}

void ContinueUI::IncreaseRetryNums() {
  _cantTapped = true;
  SUniqueGameController* game = SUniqueGameController::Instance();
  if (!game) return;
  // The advert helper decides how many continues the reward is worth, and AddRetries hands them
  // out one at a time.
  StartSequence(AddRetries(AdvertOffers::BeginRetryNumsReward(*game)));
}

Sequence ContinueUI::AddRetries(int count) {
  // Each continue gets its own cue and counter step: a reward of 3 on a count of 0 shows 1, 2 and
  // 3, taking about 0.9 real seconds.
  for (int i = 0; i < count; ++i) {
    _cueSource.Play(CueSheet_0::SE_LIFEUP);
    if (SUniqueGameController* game = SUniqueGameController::Instance()) game->_currentContinue += 1;
    ShowContinueNum(true);
    co_await WaitRealSeconds{0.3f};
  }
  // SlideIn may have left this button disabled for want of continues. Lifting the tap guard comes
  // last, so neither button acts while the count is still rising.
  if (_restart) _restart->interactable = true;
  _cantTapped = false;
}

}  // namespace rw
