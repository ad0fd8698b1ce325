// The ending scene.
#include "game/scenes/EndingScene.h"

#include "game/scenes/SceneEssentials.h"

#include "audio/CueSheet_0.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameAssets.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/frontend/SceneFlow.h"
#include "game/world/PlayFieldArt.h"
#include "game/world/SpriteFrameAnimator.h"
#include "render/SpriteRenderer.h"
#include "render/TextRenderer.h"

namespace rw {

void EndingScene::Build(World& world) {
  SceneEssentials::Create(world);

  World::CreationBatch batch(world);
  SpriteRenderer& bg = PlayFieldArt::AddSprite(world, "Backdrop", nullptr, "StageBG_Tile", {40, 40}, Palette::kStageBackgrounds[1], -100);
  bg.size = {40, 40};
  auto& scene = world.CreateObject("EndingScene").AddComponent<EndingScene>();
  struct Cast {
    const char* region;
    Vec3 at;
  };
  for (const Cast& c : {Cast{"RedVirus_Wait", {-2.8f, -1.5f, 0}}, Cast{"YellowVirus_Wait", {0, -2.2f, 0}},
                        Cast{"BlueVirus_Wait", {2.8f, -1.5f, 0}}, Cast{"Player_Move", {0, 0.4f, 0}}}) {
    SpriteRenderer& r = PlayFieldArt::AddSprite(world, c.region, nullptr, c.region, {1.6f, 1.6f}, {1, 1, 1, 1}, 10, c.at);
    r.size = {2.2f, 2.2f};
    auto& animator = r.Object().AddComponent<SpriteFrameAnimator>();
    animator.renderer = &r;
    scene._animators.push_back(&animator);
  }
  SceneObject& title = world.CreateObject("Congratulations");
  title.GetTransform().SetLocalPosition({0, 4.2f, 0});
  auto& text = title.AddComponent<TextRenderer>();
  if (GameAssets::IsLoaded()) text.font = &GameAssets::MainFont();
  text.style.size = 1.0f;
  text.style.pixelsPerUnit = 100 * (GameAssets::IsLoaded() ? GameAssets::PixelScale() : 1.f);
  text.style.color = Palette::kUiAccent;
  text.style.hAlign = Font::HAlign::Center;
  text.style.outlineWidth = 0.08f;
  text.style.outlineColor = Palette::kWhite;
  text.style.sortingOrder = 20;
  text.SetText("ALL CLEAR!");
}

void EndingScene::OnCreate() {
  // Each character plays its kind's wait clip (objects are named after it).
  for (SpriteFrameAnimator* animator : _animators) animator->Play(animator->Object().Name(), 0.2f, true);
  SceneFlow::FadeIn();
}

void EndingScene::OnStart() {
  Time::timeScale = 1;
  if (SUniqueGameController* game = SUniqueGameController::Instance()) game->BGMCueSource().Play(CueSheet_0::MSC_STAGECLEARALL);
}

void EndingScene::OnUpdate() {
  _timer += Time::deltaTime;
  if (_leaving || _timer <= _maxWaitTimeToTitle) return;
  const Input& input = GetWorld().GetInput();
  if (input.GetMouseButtonDown(0) || (input.TouchCount() > 0 && input.GetTouch(0).phase == Input::Phase::Began)) {
    _leaving = true;
    GetWorld().LoadScene("Title02");
  }
}

}  // namespace rw
