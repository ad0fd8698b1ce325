// Building and animating the house advert panel.
#include "game/shared/AdvertHousePanel.h"

#include <cmath>

#include "backend/AdvertHouseService.h"
#include "engine/FloatMath.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/art/GameAssets.h"
#include "game/art/ArtCatalog.h"
#include "game/art/Palette.h"
#include "game/controller/Localize.h"
#include "game/shared/FadeImage.h"
#include "game/shared/SFadeCanvas.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace rw {
namespace {

using Anchor = UiRect::Anchor;

// The latest panel created, which lets Ensure find it without a search. OnCreate sets it and
// OnDestroy clears it.
AdvertHousePanel* s_live = nullptr;

// Gives null until the assets are loaded, so the panel can be built before then.
const AtlasRegion* Art(const char* name, int frame = 0) {
  return GameAssets::IsLoaded() ? GameAssets::Region(name, frame) : nullptr;
}

constexpr const char* kVirusArt[] = {"RedVirus_Move", "YellowVirus_Move", "BlueVirus_Move"};
// Resting offsets from the ring's centre, matched by index with kVirusArt and _viruses; the three
// must keep the same length and order.
constexpr Vec2 kVirusHome[] = {{-260, 110}, {260, 150}, {40, -170}};

// An advert is seen over everything, as a platform's video player would be: the screen fade too
// (a challenge's start shows one while the screen is covered for the log-in).
void HoldOffFade(bool heldOff) {
  // Does nothing when there is no fade image.
  if (FadeImage* fade = SFadeCanvas::FindFadeImage()) fade->SetHeldOff(heldOff);
}

}  // namespace

AdvertHousePanel& AdvertHousePanel::Ensure(World& world) {
  // A panel left from another world does not count, so a new world gets its own.
  if (s_live && &s_live->GetWorld() == &world) return *s_live;
  UiCanvas& canvas = UiFactory::Canvas(world, kObjectName, kCanvasSortOrder);
  // Needed because the panel drives the advert's clock; losing it in a scene load would stop a
  // running advert.
  canvas.Object().KeepAcrossScenes();
  return canvas.Object().AddComponent<AdvertHousePanel>();
}

void AdvertHousePanel::OnCreate() {
  s_live = this;
  Build();
}

void AdvertHousePanel::OnDestroy() {
  // Clears the pointer only if it is still this panel, as a newer one may have taken its place.
  if (s_live == this) s_live = nullptr;
  // Destroyed in the middle of an advert, the panel must release the fade, or it would stay held
  // off.
  if (_shown) HoldOffFade(false);
}

// Builds the widgets once and keeps pointers to those that change later. The texts start empty and
// are filled by OnShowStarted, so each advert uses the language current at that time.
void AdvertHousePanel::Build() {
  SceneObject& root = Object();
  SceneObject& panel = UiFactory::Group(root, "Panel", Anchor::Stretch, {0, 0}, {0, 0}).Object();
  _group = &panel.AddComponent<UiCanvasGroup>();
  // Hidden from the start; OnUpdate reveals it when the service is playing.
  _group->SetVisible(false, false, false);

  UiImage& backdrop = UiFactory::Image(panel, "Backdrop", nullptr, Palette::kFoam, Anchor::Stretch, {0, 0}, {0, 0});
  backdrop.GetRect()->fillScreen = true;
  UiFactory::Image(panel, "Glow", Art("SoftCircle"), Palette::Alpha(Palette::kWaterLight, 0.8f), Anchor::Center,
                   {0, 180}, {1500, 1500});

  UiImage& logo =
      UiFactory::Image(panel, "Logo", Art("Title_Logo"), Palette::kWhite, Anchor::Top, {0, -100}, {800, 360});
  logo.preserveAspect = true;

  SceneObject& stage = UiFactory::Group(panel, "Ring", Anchor::Center, {0, 60}, {660, 660}).Object();
  UiImage& ring = UiFactory::Image(stage, "RingBackdrop", Art("Title_RingBackdrop"), Palette::kWhite, Anchor::Stretch,
                                   {0, 0}, {0, 0});
  ring.preserveAspect = true;
  for (size_t i = 0; i < _viruses.size(); ++i) {
    UiImage& virus = UiFactory::Image(stage, kVirusArt[i], Art(kVirusArt[i]), Palette::kWhite, Anchor::Center,
                                      kVirusHome[i], {150, 150});
    virus.preserveAspect = true;
    _viruses[i] = virus.GetRect();
  }
  _player = &UiFactory::Image(stage, "Player", Art("Player_Move"), Palette::kWhite, Anchor::Center, {0, 0}, {190, 190});
  _player->preserveAspect = true;
  // Without a sprite entry the count stays 1, so the modulo in Animate does not divide by zero.
  if (const ArtSprite* sprite = ArtCatalog::Find("Player_Move")) _playerFrames = sprite->frameCount;

  _catchCopy = &UiFactory::Text(panel, "CatchCopy", "", 70, Palette::kInk, Anchor::Center, {0, -345}, {1000, 190});
  _catchCopy->outlineWidth = 6;
  _catchCopy->outlineColor = Palette::kWhite;
  _callCopy = &UiFactory::Text(panel, "CallCopy", "", 44, Palette::kWaterDeep, Anchor::Center, {0, -500}, {1000, 100});

  UiImage& tag =
      UiFactory::Panel(panel, "AdLabel", Palette::Alpha(Palette::kInk, 0.75f), Anchor::TopLeft, {40, -40}, {170, 80});
  _adLabel = &UiFactory::Text(tag.Object(), "Text", "", 40, Palette::kWhite, Anchor::Stretch, {0, 0}, {0, 0});

  SceneObject& timer = UiFactory::Group(panel, "Countdown", Anchor::TopRight, {-40, -30}, {150, 150}).Object();
  _countdownGauge = &UiFactory::RadialGauge(timer, "Gauge", 1, Anchor::Center, {0, 0}, 150);
  _countdown = &UiFactory::Text(timer, "Seconds", "", 64, Palette::kInk, Anchor::Stretch, {0, 0}, {0, 0});

  _hint = &UiFactory::Text(panel, "Hint", "", 40, Palette::kInkSoft, Anchor::Bottom, {0, 300}, {1000, 100});
  _closeButton =
      &UiFactory::Button(panel, "HouseAdvertClose", "", Palette::kUiAccent, Anchor::Bottom, {0, 110}, {520, 160});
  // The button only tells the service. The panel hides in OnUpdate, once the service no longer
  // reports playing.
  _closeButton->onClick.AddListener([] { AdvertHouseService::Shared().Close(); });
}

// Prepares one advert: picks the texts for its placement and clears what the last one left behind.
void AdvertHousePanel::OnShowStarted(std::string_view placement) {
  // Only the rewarded placement gives something for watching; the plain video must promise nothing.
  const bool rewarded = placement == AdvertService::kPlacementRewardedVideo;
  _hintKey = rewarded ? "HouseAdvertKeepWatching" : "HouseAdvertVideoHint";
  _endHintKey = rewarded ? "HouseAdvertThanks" : "HouseAdvertVideoThanks";
  _reachedEnd = false;
  // No countdown gives -1, so the first frame is sure to write its number.
  _shownSeconds = -1;
  _clock = 0;
  _catchCopy->SetText(Localize::GetText("HouseAdvertCatch"));
  _callCopy->SetText(Localize::GetText("HouseAdvertCall"));
  _adLabel->SetText(Localize::GetText("HouseAdvertLabel"));
  _hint->SetText(Localize::GetText(_hintKey));
  _closeButton->label->SetText(Localize::GetText("HouseAdvertClose"));
}

void AdvertHousePanel::OnUpdate() {
  AdvertHouseService& service = AdvertHouseService::Shared();
  // Stepped before the state is read, so the panel shows this frame's result. Unscaled time keeps
  // the countdown going while the game is paused.
  service.Step(Time::unscaledDeltaTime);
  const bool playing = service.IsPlaying();
  // _shown still holds last frame's state here, which makes this the start of an advert. It must
  // be updated only after this check and the next.
  if (playing && !_shown) OnShowStarted(service.PlayingPlacement());
  // The fade is switched only when an advert starts or ends, not on each frame.
  if (playing != _shown) HoldOffFade(playing);
  _shown = playing;
  _group->SetVisible(playing, playing, playing);
  if (!playing) return;

  const float total = static_cast<float>(service.Settings().seconds);
  const float left = service.SecondsLeft();
  _countdownGauge->fillAmount = total > 0 ? left / total : 0;
  // Rounded up, so 4.2 seconds left reads 5 and the number reaches 0, shown as OK, only when no
  // time is left.
  const int seconds = static_cast<int>(std::ceil(left));
  if (seconds != _shownSeconds) {
    _shownSeconds = seconds;
    _countdown->SetText(seconds > 0 ? std::to_string(seconds) : "OK");
  }
  // Swaps the hint once, on the first frame after the end is reached.
  if (service.HasReachedEnd() && !_reachedEnd) {
    _reachedEnd = true;
    _hint->SetText(Localize::GetText(_endHintKey));
  }
  Animate(Time::unscaledDeltaTime);
}

// The cleaner runs round the ring and the viruses bob, all in real time.
void AdvertHousePanel::Animate(float seconds) {
  _clock += seconds;
  // 1.6 radians a second makes a lap of about 3.9 seconds.
  const float angle = _clock * 1.6f;
  _player->GetRect()->anchoredPosition = {215 * FloatMath::Cos(angle), 215 * FloatMath::Sin(angle)};
  // Eight frames a second, wrapped at the frame count: at 1.3 seconds with 4 frames, 10 % 4 gives
  // frame 2.
  if (GameAssets::IsLoaded())
    _player->region = GameAssets::Region("Player_Move", static_cast<int>(_clock * 8) % _playerFrames);
  for (size_t i = 0; i < _viruses.size(); ++i) {
    // An offset of 2.1 radians, about a third of a turn, keeps the three viruses out of step.
    const float phase = _clock * 2.4f + static_cast<float>(i) * 2.1f;
    // Worked out from the home position each frame, so no drift builds up. The slower sideways
    // sine makes the path a loose curve instead of a straight line.
    _viruses[i]->anchoredPosition = {kVirusHome[i].x + 18 * FloatMath::Sin(phase * 0.7f),
                                     kVirusHome[i].y + 24 * FloatMath::Sin(phase)};
  }
}

}  // namespace rw
