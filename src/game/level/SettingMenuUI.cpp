// The pause menu.
#include "game/level/SettingMenuUI.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/art/Palette.h"
#include "game/shared/FrontendKit.h"
#include "game/shared/LocalizedText.h"
#include "game/shared/SceneFlow.h"
#include "game/controller/SceneHandoff.h"
#include "game/level/TestLevel.h"
#include "game/controller/GameClock.h"
#include "ui/UiButton.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace rw {
namespace {
// Freezes the game behind a card with two ways out. Show saves the clock's scale and fixed step
// and sets the scale to 0; ResumeGame and ReturnToTitle both put the saved pair back, the first
// closing the menu and the second starting a fade to another scene. Once leaving has begun, the
// flag _hasPushedReturnToTitle makes both buttons do nothing.
constexpr int kSE_UI_PUSH = 7;
}  // namespace

SettingMenuUI& SettingMenuUI::Create(SceneObject& canvas) {
  // OnCreate hides the card and the backdrop through _buttons and _BGPanel, which are set only at
  // the end of this function.
  World::CreationBatch batch(canvas.GetWorld());
  SceneObject& root = UiFactory::Group(canvas, "SettingMenuUI", UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
  root.SetTag("GameUI");
  root.AddComponent<UiCanvasGroup>();
  UiImage& bg = UiFactory::Image(root, "BGPanel", nullptr, Palette::Alpha(Palette::kInk, 0.5f), UiRect::Anchor::Stretch,
                                 {0, 0}, {0, 0});
  bg.GetRect()->fillScreen = true;
  UiImage& card = UiFactory::Panel(root, "Buttons", Palette::kWhite, UiRect::Anchor::Center, {0, 0}, {860, 760});
  UiText& title = FrontendKit::KeyedText(card.Object(), "Title", "Pause", 88, Palette::kInk, UiRect::Anchor::Top,
                                         {0, -60}, {760, 140});
  title.raycastTarget = false;
  auto& menu = root.AddComponent<SettingMenuUI>();
  UiButton& resume = FrontendKit::BigButton(card.Object(), "ResumeButton", "", FrontendKit::kButtonColors[2],
                                            UiRect::Anchor::Center, {0, 0}, {620, 180});
  UiButton& quit = FrontendKit::BigButton(card.Object(), "ReturnToTitleButton", "", FrontendKit::kButtonColors[1],
                                          UiRect::Anchor::Bottom, {0, 80}, {620, 180});
  resume.label->Object().AddComponent<LocalizedText>("Resume");
  quit.label->Object().AddComponent<LocalizedText>("ReturnToTitle");
  resume.onClick.AddListener([&menu] { menu.ResumeGame(); });
  quit.onClick.AddListener([&menu] { menu.ReturnToTitle(); });
  menu._buttons = &card.Object();
  menu._BGPanel = &bg.Object();
  return menu;
}

void SettingMenuUI::OnCreate() {
  _canvasGroup = Object().GetComponent<UiCanvasGroup>();
  SetShown(false);
}

// Switches the group and the two objects together; IsShown reads the group's alpha, so they must
// not drift apart.
void SettingMenuUI::SetShown(bool shown) {
  if (_canvasGroup) _canvasGroup->SetVisible(shown, shown, shown);
  if (_buttons) _buttons->SetActive(shown);
  if (_BGPanel) _BGPanel->SetActive(shown);
}

bool SettingMenuUI::IsShown() const { return _canvasGroup && _canvasGroup->alpha > 0; }

void SettingMenuUI::Show() {
  // Open already: saving again would keep the frozen time as the one to restore.
  if (IsShown()) return;
  _cueSource.Play(kSE_UI_PUSH);
  // Must come before SetScale(0), or the saved scale would be the frozen one.
  _preservedTimeScale = GameClock::Scale();
  _preservedFixedDeltaTime = GameClock::FixedStep();
  GameClock::SetScale(0);
  SetShown(true);
  _hasPushedReturnToTitle = false;
}

void SettingMenuUI::ResumeGame() {
  // Resuming during the fade would close the menu over a level that is already being left.
  if (_hasPushedReturnToTitle) return;
  _cueSource.Play(kSE_UI_PUSH);
  GameClock::SetScale(_preservedTimeScale);
  GameClock::SetFixedStep(_preservedFixedDeltaTime);
  SetShown(false);
}

void SettingMenuUI::ReturnToTitle() {
  if (_hasPushedReturnToTitle) return;
  _hasPushedReturnToTitle = true;
  _cueSource.Play(kSE_UI_PUSH);
  // Time runs again before the fade starts. The menu isn't hidden, so IsShown stays true and a
  // further Show returns early instead of freezing the clock again or clearing the flag.
  GameClock::SetScale(_preservedTimeScale);
  GameClock::SetFixedStep(_preservedFixedDeltaTime);
  // The mode decides both values below: a challenge goes to TopMenu marked ChallengeGame, any
  // other mode to StageSelect marked Title. The mark is set first so that it is ready for the
  // scene being loaded.
  const bool challenge = TestLevel::s_mode == TestLevel::Mode::Challenge;
  SceneHandoff::s_from = challenge ? SceneHandoff::FromScene::ChallengeGame : SceneHandoff::FromScene::Title;
  SceneFlow::FadeOutAndLoad(challenge ? "TopMenu" : "StageSelect");
}

}  // namespace rw
