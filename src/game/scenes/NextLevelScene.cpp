// The between-stages caption scene.
#include "game/scenes/NextLevelScene.h"

#include "game/scenes/SceneCaption.h"
#include "game/scenes/SceneEssentials.h"

#include <string>

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/art/GameAssets.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/shared/FadeImage.h"
#include "game/controller/Localize.h"
#include "game/shared/SFadeCanvas.h"
#include "game/world/PlayFieldArt.h"
#include "platform/PageBackdrop.h"
#include "render/SpriteRenderer.h"
#include "render/TextRenderer.h"

namespace rw {
// The essentials come before the batch opens, and the component comes after the sprites and
// caption whose addresses it takes. OnCreate fills and switches these objects through the stored
// pointers, so a new display needs its pointer assigned here as well as its handling there.
void NextLevelScene::Build(World& world) {
  SceneEssentials::Create(world);

  World::CreationBatch batch(world);
  SpriteRenderer& bg = PlayFieldArt::AddSprite(world, "Backdrop", nullptr, "StageBG_Tile", {40, 40}, Palette::kStageBackgrounds[0], -100);
  bg.size = {40, 40};
  // Read back from the sprite rather than from the palette, so the page behind the picture follows
  // when the backdrop colour above changes.
  PageBackdrop::Set(bg.color.r, bg.color.g, bg.color.b);
  SpriteRenderer& player = PlayFieldArt::AddSprite(world, "NormalPlayer", nullptr, "Player_Move", {1.6f, 1.6f}, {1, 1, 1, 1}, 10,
                                                   {-1.2f, -0.9f, 0});
  player.size = {1.8f, 1.8f};
  // Stands on exactly the same spot and order as the normal player; OnCreate switches this one
  // off, so the two do not cover each other.
  SpriteRenderer& checkPoint = PlayFieldArt::AddSprite(world, "CheckPointPlayer", nullptr, "Player_Dash", {1.6f, 1.6f},
                                                       {1, 1, 1, 1}, 10, {-1.2f, -0.9f, 0});
  checkPoint.size = {1.8f, 1.8f};
  TextRenderer& logo = SceneCaption::Create(world, "CheckPointLogo", {0, 3.4f, 0}, SceneCaption::Style(0.6f, Palette::kUiAccent));
  logo.SetText("CHECK POINT");
  auto& scene = world.CreateObject("NextLevelScene").AddComponent<NextLevelScene>();
  scene.m_NextLevelText = &SceneCaption::Create(world, "NextLevelText", {0, 2.0f, 0}, SceneCaption::Style(1.2f, Palette::kInk));
  scene.continueNumText =
      &SceneCaption::Create(world, "ContinueNum", {0.9f, -0.9f, 0}, SceneCaption::Style(0.9f, Palette::kUiAccent));
  Font::Style note = SceneCaption::Style(0.45f, Palette::kInkSoft);
  // Style returns by value, so dropping the outline here touches only the small label and leaves
  // the other captions outlined.
  note.outlineWidth = 0;
  scene.continueLabel = &SceneCaption::Create(world, "ContinueLabel", {0, -2.4f, 0}, note);
  scene._normalPlayerSprite = &player.Object();
  scene._checkPointPlayerSprite = &checkPoint.Object();
  scene._checkPointLogo = &logo.Object();
}

void NextLevelScene::OnCreate() {
  SUniqueGameController* game = SUniqueGameController::Instance();
  // Without a game controller the scene still shows: the stage index and the continue count both
  // fall back to 0.
  const int stage = game ? game->_playStageIdx : 0;
  if (m_NextLevelText) m_NextLevelText->SetText("STAGE " + SUniqueGameController::ToStageNumStr(stage));
  if (continueLabel) continueLabel->SetText(Localize::GetText("ContinueNums"));
  // The three switches belong together: the normal runner on, the check point runner and its logo
  // off.
  if (_normalPlayerSprite) _normalPlayerSprite->SetActive(true);
  if (_checkPointPlayerSprite) _checkPointPlayerSprite->SetActive(false);
  if (_checkPointLogo) _checkPointLogo->SetActive(false);
  if (continueNumText) continueNumText->SetText("× " + std::to_string(game ? game->_currentContinue : 0));
  if (FadeImage* fade = SFadeCanvas::FindFadeImage()) fade->SetRange(0);
}

void NextLevelScene::OnStart() {
  // Stops the music that the shared controller plays, so the caption is shown without it.
  if (SUniqueGameController* game = SUniqueGameController::Instance()) game->BGMCueSource().Stop();
}

void NextLevelScene::Leave() { GetWorld().LoadScene("TestLevel"); }

}  // namespace rw
