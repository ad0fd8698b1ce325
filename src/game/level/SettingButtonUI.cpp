// The pause button: a round button with two bars.
#include "game/level/SettingButtonUI.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/art/Palette.h"
#include "game/shared/FrontendKit.h"
#include "game/level/SettingMenuUI.h"
#include "ui/UiButton.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"

namespace rw {

// Puts a pause button on the canvas and opens the menu it was given, either on a click or when the
// application loses focus or is paused. Regaining focus does nothing here, so the menu stays until
// the player closes it.
SettingButtonUI& SettingButtonUI::Create(SceneObject& canvas, SettingMenuUI& menu) {
  UiButton& button = FrontendKit::BigButton(canvas, "SettingButtonUI", "", Palette::kWater, UiRect::Anchor::TopRight,
                                            {-40, -40}, {150, 150});
  button.Object().SetTag("GameUI");
  // The bars are made children of the button's graphic so that they follow it; without one they go
  // on the button itself.
  SceneObject& face = button.targetGraphic ? button.targetGraphic->Object() : button.Object();
  // Centres 44 apart with bars 28 wide leave a gap of 16.
  for (float x : {-22.f, 22.f}) {
    UiImage& bar = UiFactory::Panel(face, "Bar", Palette::kWhite, UiRect::Anchor::Center, {x, 4}, {28, 76});
    bar.sliceScale = 0.4f;
    bar.raycastTarget = false;
  }
  auto& ui = button.Object().AddComponent<SettingButtonUI>();
  ui._menuUI = &menu;
  button.onClick.AddListener([&ui] { ui.OnClickButton(); });
  return ui;
}

void SettingButtonUI::OnClickButton() {
  if (_menuUI) _menuUI->Show();
}

void SettingButtonUI::OnFocusChanged(bool focused) {
  if (!focused) PauseInBackground();
}

void SettingButtonUI::OnPauseChanged(bool paused) {
  if (paused) PauseInBackground();
}

// The player comes back to a paused game rather than to one that ran on unseen.
void SettingButtonUI::PauseInBackground() {
  // Losing focus and being paused can both be reported for one switch away; the second finds the
  // menu open.
  if (_menuUI && !_menuUI->IsShown()) _menuUI->Show();
}

}  // namespace rw
