// Builds the title scene: the controller's home, the logo over the ring, and a blinking call to tap.
#include "game/scenes/Title02Scene.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameAssets.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/player/STapEffectEmitter.h"
#include "render/ParticleEmitter.h"
#include "render/SpriteRenderer.h"
#include "render/TextRenderer.h"

namespace rw {
namespace {

// The title's music and idle motion: the logo bobs, the call to tap breathes.
class TitleIdleMotion : public Component {
 public:
  Transform* logo = nullptr;
  TextRenderer* prompt = nullptr;

 protected:
  void OnStart() override {
    if (SUniqueGameController* controller = SUniqueGameController::Instance())
      controller->PlayBGMIfNotPlay("msc_Main");
  }
  void OnUpdate() override {
    const float t = static_cast<float>(Time::unscaledTime);
    if (logo) logo->SetLocalPosition({0, kLogoY + 0.08f * std::sin(t * 2.1f), 0});
    if (prompt) prompt->style.color.a = 0.8f + 0.2f * std::cos(t * 4.f);
  }

 public:
  static constexpr float kLogoY = 4.3f;
};

SpriteRenderer& AddSprite(World& world, const char* name, const char* region, Vec3 at, int16_t order,
                          Transform* parent = nullptr) {
  SceneObject& o = world.CreateObject(name, parent);
  o.GetTransform().SetLocalPosition(at);
  auto& r = o.AddComponent<SpriteRenderer>();
  r.SetRegion(GameAssets::Region(region));
  r.sortingOrder = order;
  return r;
}

}  // namespace

void Title02Scene::Build(World& world) {
  SceneObject& controller = world.CreateObject("GameController");
  controller.AddComponent<SGameController>();
  controller.AddComponent<SUniqueGameController>();
  STapEffectEmitter::Create(world);
  if (!GameAssets::IsLoaded()) return;  // logic-only worlds (tests) have no art

  SceneObject& backdrop = world.CreateObject("Backdrop");
  auto& bg = backdrop.AddComponent<SpriteRenderer>();
  bg.size = {40, 40};  // fills any window shape
  bg.color = Color::Hex(0xdff3f7);
  bg.sortingOrder = -100;
  auto& glow = AddSprite(world, "Glow", "SoftCircle", {0, 0.6f, 0}, -90);
  glow.size = {16, 16};
  glow.color = Palette::Alpha(Palette::kWhite, 0.7f);

  AddSprite(world, "Ring", "Title_RingBackdrop", {0, 0.2f, 0}, -50);
  auto& logo = AddSprite(world, "Logo", "Title_Logo", {0, TitleIdleMotion::kLogoY, 0}, 10);

  SceneObject& bubbles = world.CreateObject("RisingBubbles");
  bubbles.GetTransform().SetLocalPosition({0, -10.5f, 0});
  auto& emitter = bubbles.AddComponent<ParticleEmitter>();
  ParticleParams p;
  p.maxParticles = 48;
  p.rate = 3;
  p.lifetimeMin = 5;
  p.lifetimeMax = 8;
  p.speedMin = 0.6f;
  p.speedMax = 1.4f;
  p.direction = 90;
  p.spread = 20;
  p.spawnRadius = 5.5f;
  p.sizeStart = 0.5f;
  p.sizeEnd = 0.25f;
  p.colorStart = Palette::Alpha(Palette::kWhite, 0.9f);
  p.colorEnd = Palette::Alpha(Palette::kWhite, 0);
  p.region = GameAssets::Region("TapEffect_Bubble");
  p.sortingOrder = -40;
  emitter.system.SetParams(p);
  emitter.system.Play();
  emitter.useRealTime = true;

  SceneObject& prompt = world.CreateObject("TapToStart");
  prompt.GetTransform().SetLocalPosition({0, -6.3f, 0});
  auto& text = prompt.AddComponent<TextRenderer>();
  text.font = &GameAssets::MainFont();
  text.style.size = 0.78f;
  text.style.pixelsPerUnit = 100 * GameAssets::PixelScale();
  text.style.color = Palette::kInk;
  text.style.hAlign = Font::HAlign::Center;
  text.style.vAlign = Font::VAlign::Middle;
  text.style.outlineWidth = 0.07f;
  text.style.outlineColor = Palette::kWhite;
  text.style.sortingOrder = 20;
  text.SetText("TAP TO START");

  auto& motion = backdrop.AddComponent<TitleIdleMotion>();
  motion.logo = &logo.GetTransform();
  motion.prompt = &text;
}

}  // namespace rw
