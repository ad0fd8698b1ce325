// The rewarded-video offer panel.
#include "game/shared/LuckyAdsUI.h"

#include "game/controller/CueSheet_0.h"
#include "backend/AdvertService.h"
#include "engine/Handle.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/art/GameAssets.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/shared/FrontendKit.h"
#include "game/controller/Localize.h"
#include "game/shared/LocalizedText.h"
#include "ui/UiButton.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace rw {
namespace {

using Anchor = UiRect::Anchor;
// The root is larger than the card by the glow on both sides: 900 + 2 * 22 = 944 wide and 500 + 2
// * 22 = 544 high.
constexpr Vec2 kCardSize{900, 500};
constexpr float kGlow = 22;  // how far the blinking glow shows around the card

// Null when there is no controller. Callers ask again each time instead of keeping the pointer,
// since a video's answer arrives later than the click.
CuePlayer* Music() {
  SUniqueGameController* game = SUniqueGameController::Instance();
  return game ? &game->BGMCueSource() : nullptr;
}

}  // namespace

LuckyAdsUI& LuckyAdsUI::Create(SceneObject& parent, Vec2 position) {
  // OnCreate reads the pointers that are assigned at the end of this function, so the batch has to
  // span the whole build.
  World::CreationBatch batch(parent.GetWorld());
  SceneObject& root = UiFactory::Group(parent, "LuckyAdsUI", Anchor::Top, position,
                                       {kCardSize.x + 2 * kGlow, kCardSize.y + 2 * kGlow})
                          .Object();
  // OnCreate looks this group up on the same object; without it Show and Hide could not change the
  // panel's visibility.
  root.AddComponent<UiCanvasGroup>();
  UiImage& glow = UiFactory::Panel(root, "Glow", Palette::kSparkle, Anchor::Stretch, {0, 0}, {0, 0});
  glow.raycastTarget = false;
  UiImage& card = UiFactory::Panel(root, "Card", Palette::kWhite, Anchor::Center, {0, 0}, kCardSize);
  SceneObject& c = card.Object();

  UiImage& ribbon = UiFactory::Panel(c, "Ribbon", FrontendKit::kButtonColors[3], Anchor::Top, {0, -24}, {560, 84});
  ribbon.raycastTarget = false;
  UiText& title = FrontendKit::KeyedText(ribbon.Object(), "Title", "LuckyAdsTitle", 44, Palette::kWhite,
                                         Anchor::Stretch, {0, 2}, {0, 0});
  title.outlineWidth = 4;
  title.outlineColor = Palette::Shade(FrontendKit::kButtonColors[3], 0.55f);
  title.wrap = false;
  title.raycastTarget = false;

  if (GameAssets::IsLoaded()) {
    UiImage& face = UiFactory::Image(c, "Face", GameAssets::Region("Player_Move"), Palette::kWhite, Anchor::TopLeft,
                                     {40, -135}, {150, 150});
    face.preserveAspect = true;
    face.raycastTarget = false;
  }
  UiText& message = UiFactory::Text(c, "Message", "", 40, Palette::kInk, Anchor::TopLeft, {205, -124}, {660, 170});
  message.raycastTarget = false;

  UiButton& watch = FrontendKit::BigButton(c, "LuckyAdsWatch", "", FrontendKit::kButtonColors[2], Anchor::Bottom,
                                           {0, 36}, {640, 150});
  // The label was made empty; this component supplies its words from the text table.
  watch.label->Object().AddComponent<LocalizedText>("LuckyAdsWatch");
  // Tucked into the card's corner, clear of the ribbon and above the message's first line; its touch
  // area still grows to the minimum target.
  UiButton& close = UiFactory::Button(c, "LuckyAdsClose", "×", FrontendKit::kBackColor, Anchor::TopRight, {-16, -16},
                                      {92, 92});
  close.label->size = 56;

  auto& ui = root.AddComponent<LuckyAdsUI>();
  ui._adsMsg = &message;
  ui._button = &watch;
  ui.closeButton = &close;
  ui._bgImage = &glow;
  ui._bgDstColor = Palette::Tint(Palette::kUiAccent, 0.2f);
  return ui;
}

// The glow's colour is stored before OnUpdate starts to overwrite it, as it is one end of the
// blink. The panel starts hidden and waits for Show.
void LuckyAdsUI::OnCreate() {
  _cg = Object().GetComponent<UiCanvasGroup>();
  if (_bgImage) _bgOrgColor = _bgImage->color;
  Hide();
  if (_button) _button->onClick.AddListener([this] { OnClick(); });
  // Declining the offer: the card goes, nothing is granted.
  if (closeButton)
    closeButton->onClick.AddListener([this] {
      _cueSource.Play(CueSheet_0::SE_UI_PUSH);
      Hide();
    });
}

// The blink runs on unscaled time, and its timer keeps counting while the panel is hidden.
void LuckyAdsUI::OnUpdate() {
  _bgBlinkTimer += Time::unscaledDeltaTime;
  if (_bgImage) _bgImage->color = AdvertOffers::BlinkColor(_bgOrgColor, _bgDstColor, _bgBlinkTimer, _bgBlinkSpeed);
}

// Makes the watch button usable again after Hide or an earlier click switched it off. The message
// is looked up at each call, so it follows the current language.
void LuckyAdsUI::Show(Msg msg) {
  _msg = msg;
  if (_cg) _cg->SetVisible(true, true, true);
  if (_button) _button->interactable = true;
  if (_adsMsg) _adsMsg->SetText(Localize::GetText(AdvertOffers::MsgKey(msg)));
}

void LuckyAdsUI::Hide() {
  if (_cg) _cg->SetVisible(false, false, false);
  if (_button) _button->interactable = false;
}

// Visibility is read from the group's alpha, with no separate flag; a panel without a group counts
// as hidden.
bool LuckyAdsUI::IsShown() const { return _cg && _cg->alpha > 0; }

bool LuckyAdsUI::CanPlayAds() const { return AdvertOffers::CanPlayAds(); }

// Pauses the music until the answer comes. Both branches of the callback resume it, so a new way
// out of there must do the same.
void LuckyAdsUI::OnClick() {
  if (CuePlayer* music = Music()) music->Pause(true);
  _cueSource.Play(CueSheet_0::SE_UI_PUSH);
  // One video at a time: the button comes back with the answer.
  if (_button) _button->interactable = false;
  // The answer can come after this panel's scene has gone.
  Handle<LuckyAdsUI> self(this);
  // The callback holds the handle and not the panel itself. If the panel is gone, just the music
  // is resumed and no reward is given.
  AdvertOffers::Service().Show(AdvertService::kPlacementRewardedVideo, [self](ShowResult result) {
    if (LuckyAdsUI* ui = self.Get())
      ui->HandleShowResult(result);
    else if (CuePlayer* music = Music())
      music->Pause(false);
  });
}

// The music is resumed before the result is judged, so an unfinished or failed video brings it
// back too.
void LuckyAdsUI::HandleShowResult(ShowResult result) {
  if (CuePlayer* music = Music()) music->Pause(false);
  if (!AdvertOffers::LogShowResult(result)) {
    // The panel may have been closed while the video was pending; the button then stays off until
    // the next Show.
    if (_button) _button->interactable = IsShown();
    return;
  }
  // The reward is given before the panel hides, so a listener that calls Show here is undone by
  // the Hide that follows.
  _onGiveReward.Invoke();
  Hide();
}

}  // namespace rw
