// Builds the ranking scene over the pale backdrop.
#include "game/scenes/RankingSceneBuilder.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/shared/FrontendKit.h"
#include "game/shared/RankingGroupUI.h"
#include "game/frontend/RankingScene.h"
#include "game/scenes/SceneEssentials.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiText.h"

namespace rw {

// Assembles the ranking screen on one canvas and wires it to a RankingScene component, which gets
// the title, board and button label and handles the button's press.
void RankingSceneBuilder::Build(World& world) {
  SceneEssentials::Create(world);
  World::CreationBatch batch(world);
  SceneObject& canvas = FrontendKit::Canvas(world, "RankingCanvas").Object();
  FrontendKit::Backdrop(canvas, Color::Hex(0xfff5d9));
  // Created with empty text, like the button below; the scene component receives both labels so
  // that it can set them.
  UiText& title = FrontendKit::Header(canvas, "");
  RankingGroupUI& board = RankingGroupUI::Create(canvas, {0, -20}, {1000, 1420});
  UiButton& leave = FrontendKit::BigButton(canvas, "NextButton", "", FrontendKit::kBackColor, UiRect::Anchor::Bottom,
                                           {0, 50}, {460, 160});
  auto& scene = canvas.AddComponent<RankingScene>();
  scene._title = &title;
  scene._rankingUI = &board;
  scene._nextButtonText = leave.label;
  // The captured scene sits on the same canvas as the button that calls it.
  leave.onClick.AddListener([&scene] { scene.OnNextButton(); });
}

}  // namespace rw
