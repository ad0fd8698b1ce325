// Builds the top menu: the logo over the pale backdrop, the title ribbon, the sliding button group
// with its background card and back button, the options panel, the name dialog and the message box.
#include "game/scenes/TopMenuScene.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/art/Palette.h"
#include "game/shared/FrontendKit.h"
#include "game/frontend/LanguageSetting.h"
#include "game/shared/LocalizedText.h"
#include "game/frontend/NameInputUI.h"
#include "game/frontend/OptionUI.h"
#include "game/frontend/TopMenu.h"
#include "game/frontend/TopMenuButtonGroupUI.h"
#include "game/frontend/TopMenuButtonUI.h"
#include "game/shared/NoticeMessageUI.h"
#include "game/scenes/SceneEssentials.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace rw {

// Builds the menu in two canvases and wires it together, leaving all behaviour to the components.
// The button group turns presses into events, and each event is forwarded to the matching TopMenu
// handler, so the group needs no knowledge of the menu. TopMenu in turn holds pointers to the
// title and the group. The dialogs go on a second canvas, and the options panel is handed the menu
// so the two can work together.
void TopMenuScene::Build(World& world) {
  SceneEssentials::Create(world);
  World::CreationBatch batch(world);
  SceneObject& canvas = FrontendKit::Canvas(world, "TopMenuCanvas").Object();
  FrontendKit::Backdrop(canvas);
  FrontendKit::Logo(canvas);
  UiText& title = FrontendKit::Header(canvas, "");
  auto& topMenu = canvas.AddComponent<TopMenu>();
  topMenu._title = &title;

  // The button group slides as one; its card sits behind the buttons.
  SceneObject& groupObject =
      UiFactory::Group(canvas, "TopMenuButtonGroupUI", UiRect::Anchor::Center, {0, -260}, {900, 900}).Object();
  groupObject.AddComponent<UiCanvasGroup>();
  UiImage& bg = UiFactory::Panel(groupObject, "BG", Palette::Alpha(Palette::kWhite, 0.75f), UiRect::Anchor::Stretch,
                                 {0, 0}, {0, 0});
  // The card is only decoration, so it must not take taps.
  bg.raycastTarget = false;
  auto& group = groupObject.AddComponent<TopMenuButtonGroupUI>();
  group._BG = &bg.Object();
  group._animSpeed = 1500;
  group._buttonColors = {FrontendKit::kButtonColors[0], FrontendKit::kButtonColors[1], FrontendKit::kButtonColors[2]};
  // The group gets a factory instead of finished buttons. It captures nothing, so it can safely
  // run after Build has returned. Rows are 250 apart and 200 tall, leaving a gap of 50: indexes 0,
  // 1 and 2 sit at -70, -320 and -570, and the third ends at 770 inside the 900 tall card. A
  // fourth would run past its edge.
  group._buttonTemplate = [](SceneObject& parent, int index) -> TopMenuButtonUI& {
    UiButton& button = FrontendKit::BigButton(parent, "TopMenuButton" + std::to_string(index), "", Palette::kWhite,
                                              UiRect::Anchor::Top, {0, -70 - 250.f * index}, {760, 200});
    button.label->outlineWidth = 0;
    auto& ui = button.Object().AddComponent<TopMenuButtonUI>();
    ui._button = &button;
    ui._buttonText = button.label;
    return ui;
  };
  UiButton& back = FrontendKit::BigButton(canvas, "BackButton", "", FrontendKit::kBackColor,
                                          UiRect::Anchor::BottomLeft, {50, 60}, {340, 160});
  back.label->Object().AddComponent<LocalizedText>("Back");
  // The back button lives on the canvas, outside the group's object, so the group needs both this
  // listener and the pointer below to handle it.
  back.onClick.AddListener([&group] { group.OnClickBackButton(); });
  group._backButton = &back.Object();

  group._onClickStageMode.AddListener([&topMenu] { topMenu.OnClickStageMode(); });
  group._onClickChallengeMode.AddListener([&topMenu] { topMenu.OnClickChallengeMode(); });
  group._onClickPlayChallengeMode.AddListener([&topMenu] { topMenu.OnClickPlayChallengeMode(); });
  group._onClickRanking.AddListener([&topMenu] { topMenu.OnClickRanking(); });
  group._onClickSetting.AddListener([&topMenu] { topMenu.OnClickSetting(); });
  group._onClickBackFromChallengeMode.AddListener([&topMenu] { topMenu.OnClickBackFromChallengeMode(); });
  group._onClickBackFromOption.AddListener([&topMenu] { topMenu.OnClickBackFromOption(); });
  topMenu._buttonGroupUI = &group;

  // Overlays above the menu; the message box last so it covers the dialogs that use it.
  SceneObject& overlays = FrontendKit::Canvas(world, "TopMenuOverlays", 1).Object();
  OptionUI& option = OptionUI::Create(overlays, &topMenu);
  // The menu's labels are on a different canvas from the options panel, so that canvas is
  // registered as a further root for the language setting. The component must already exist on the
  // panel, as the result is used unchecked.
  option.Object().GetComponent<LanguageSetting>()->labelRoots.push_back(&canvas);
  NameInputUI::Create(overlays);
  NoticeMessageUI::Create(overlays);
}

}  // namespace rw
