// Builds the command title: the pale backdrop and logo, three big buttons, the groups that fade the
// continue and reset commands in, and the notice that a video comes before the continue.
#include "game/scenes/TitleSceneBuilder.h"

#include <string>

#include "engine/World.h"
#include "game/art/Palette.h"
#include "game/frontend/TitleCommandSelectUI.h"
#include "game/frontend/TitleScene.h"
#include "game/scenes/SceneEssentials.h"
#include "game/shared/FrontendKit.h"
#include "game/shared/LocalizedText.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiText.h"

namespace rw {

void TitleSceneBuilder::Build(World& world) {
  SceneEssentials::Create(world);
  World::CreationBatch batch(world);
  SceneObject& canvas = FrontendKit::Canvas(world, "TitleCanvas").Object();
  FrontendKit::Backdrop(canvas);
  FrontendKit::Logo(canvas);
  auto& commands = canvas.AddComponent<TitleCommandSelectUI>();
  auto& title = canvas.AddComponent<TitleScene>();
  title._commandUI = &commands;

  // Each command in a group of its own, so the panel can fade the ones that do not apply.
  struct Command {
    UiButton& button;
    UiCanvasGroup& group;
  };
  auto command = [&canvas](const char* name, const char* key, Color color, float y) -> Command {
    SceneObject& holder =
        UiFactory::Group(canvas, std::string(name) + "Group", UiRect::Anchor::Center, {0, y}, {760, 200}).Object();
    auto& group = holder.AddComponent<UiCanvasGroup>();
    UiButton& button = FrontendKit::BigButton(holder, name, "", color, UiRect::Anchor::Center, {0, 0}, {760, 200});
    button.label->Object().AddComponent<LocalizedText>(key);
    return {button, group};
  };
  const Command newGame = command("NewGameButton", "NewGame", FrontendKit::kButtonColors[0], -100);
  const Command continueGame = command("ContinueButton", "ContinueGame", FrontendKit::kButtonColors[1], -350);
  const Command reset = command("ResetButton", "ResetData", FrontendKit::kBackColor, -650);
  newGame.button.onClick.AddListener([&title] { title.StartNewGame(); });
  continueGame.button.onClick.AddListener([&title] { title.StartContinueGame(); });
  reset.button.onClick.AddListener([&title] { title.DeleteSaveData(); });
  commands._continueButtonGroup = &continueGame.group;
  commands._dateResetButtonGroup = &reset.group;

  UiText& cm = FrontendKit::KeyedText(canvas, "CMNotice", "WatchVideo", 48, Palette::kInk, UiRect::Anchor::Center,
                                      {0, -500}, {760, 70});
  cm.raycastTarget = false;
  title._cmUI = &cm.Object();
}

}  // namespace rw
