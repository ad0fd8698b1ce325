// The between-stages caption scene.
#include "game/scenes/NextLevelScene.h"

#include "game/scenes/SceneEssentials.h"

#include <string>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameAssets.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/frontend/FadeImage.h"
#include "game/frontend/SFadeCanvas.h"
#include "game/world/PlayFieldArt.h"
#include "render/SpriteRenderer.h"
#include "render/TextRenderer.h"

namespace rw {
namespace {

TextRenderer& Caption(World& world, const char* name, Vec3 at, float size, Color color) {
  SceneObject& o = world.CreateObject(name);
  o.GetTransform().SetLocalPosition(at);
  auto& t = o.AddComponent<TextRenderer>();
  if (GameAssets::IsLoaded()) t.font = &GameAssets::MainFont();
  t.style.size = size;
  t.style.pixelsPerUnit = 100 * (GameAssets::IsLoaded() ? GameAssets::PixelScale() : 1.f);
  t.style.color = color;
  t.style.hAlign = Font::HAlign::Center;
  t.style.vAlign = Font::VAlign::Middle;
  t.style.outlineWidth = size * 0.08f;
  t.style.outlineColor = Palette::kWhite;
  t.style.sortingOrder = 20;
  return t;
}

}  // namespace

void NextLevelScene::Build(World& world) {
  SceneEssentials::Create(world);

  World::CreationBatch batch(world);
  SpriteRenderer& bg = PlayFieldArt::AddSprite(world, "Backdrop", nullptr, "StageBG_Tile", {40, 40}, Palette::kStageBackgrounds[0], -100);
  bg.size = {40, 40};
  SpriteRenderer& player = PlayFieldArt::AddSprite(world, "NormalPlayer", nullptr, "Player_Move", {1.6f, 1.6f}, {1, 1, 1, 1}, 10,
                                                   {-1.2f, -0.6f, 0});
  player.size = {1.8f, 1.8f};
  SpriteRenderer& checkPoint = PlayFieldArt::AddSprite(world, "CheckPointPlayer", nullptr, "Player_Dash", {1.6f, 1.6f},
                                                       {1, 1, 1, 1}, 10, {-1.2f, -0.6f, 0});
  checkPoint.size = {1.8f, 1.8f};
  TextRenderer& logo = Caption(world, "CheckPointLogo", {0, 2.2f, 0}, 0.6f, Palette::kUiAccent);
  logo.SetText("CHECK POINT");
  auto& scene = world.CreateObject("NextLevelScene").AddComponent<NextLevelScene>();
  scene.m_NextLevelText = &Caption(world, "NextLevelText", {0, 1.0f, 0}, 1.1f, Palette::kInk);
  scene._continueNumText = &Caption(world, "ContinueNum", {0.8f, -0.6f, 0}, 0.9f, Palette::kUiAccent);
  scene._normalPlayerSprite = &player.Object();
  scene._checkPointPlayerSprite = &checkPoint.Object();
  scene._checkPointLogo = &logo.Object();
}

void NextLevelScene::OnCreate() {
  SUniqueGameController* game = SUniqueGameController::Instance();
  const int stage = game ? game->_playStageIdx : 0;
  if (m_NextLevelText) m_NextLevelText->SetText("STAGE " + SUniqueGameController::ToStageNumStr(stage));
  if (_normalPlayerSprite) _normalPlayerSprite->SetActive(true);
  if (_checkPointPlayerSprite) _checkPointPlayerSprite->SetActive(false);
  if (_checkPointLogo) _checkPointLogo->SetActive(false);
  if (_continueNumText) _continueNumText->SetText("x " + std::to_string(game ? game->_currentContinue : 0));
  if (FadeImage* fade = SFadeCanvas::FindFadeImage()) fade->SetRange(0);
}

void NextLevelScene::OnStart() {
  if (SUniqueGameController* game = SUniqueGameController::Instance()) game->BGMCueSource().Stop();
}

void NextLevelScene::OnUpdate() {
  _timer += Time::deltaTime;
  if (_loading || _timer <= _normalWaitTime) return;
  _loading = true;
  GetWorld().LoadScene("TestLevel");
}

}  // namespace rw
