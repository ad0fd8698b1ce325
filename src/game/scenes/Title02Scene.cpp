// Builds the title scene: the controller's and the fade's home, the logo over the ring, a blinking
// call to tap and the language panel of the first start.
#include "game/scenes/Title02Scene.h"

#include "engine/FloatMath.h"
#include "game/scenes/SceneEssentials.h"
#include <cmath>

#include "engine/Time.h"
#include "engine/World.h"
#include "game/art/GameAssets.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "platform/PageBackdrop.h"
#include "render/ParticleEmitter.h"
#include "render/SpriteRenderer.h"
#include "game/shared/FrontendKit.h"
#include "game/shared/LocalizedText.h"
#include "game/frontend/Title02.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace rw {
namespace {

// The title's music and idle motion: the logo bobs, the call to tap breathes.
class TitleIdleMotion : public Component {
 public:
  // Both pointers are filled in by the build code after the component is added. OnUpdate skips one
  // that is still null.
  Transform* logo = nullptr;
  UiText* prompt = nullptr;

 protected:
  void OnStart() override {
    // Without a controller instance the title simply starts no music.
    if (SUniqueGameController* controller = SUniqueGameController::Instance())
      controller->PlayBGMIfNotPlay("msc_Main");
  }
  void OnUpdate() override {
    // Unscaled time drives the motion, so it does not depend on the game's time scale.
    const float t = static_cast<float>(Time::unscaledTime);
    // Writes the whole local position each frame, so a position set elsewhere is lost. The height
    // swings between 4.22 and 4.38, one cycle in about 3 seconds (2π / 2.1).
    if (logo) logo->SetLocalPosition({0, kLogoY + 0.08f * FloatMath::Sin(t * 2.1f), 0});
    // Alpha runs from 0.3 to 1.0 about every 1.6 seconds and never reaches zero, so the prompt
    // stays visible. The other colour channels are left alone.
    if (prompt) prompt->color.a = 0.65f + 0.35f * FloatMath::Cos(t * 4.f);
  }

 public:
  // Public because Build places the logo at this same height, the centre of the bob.
  static constexpr float kLogoY = 4.3f;
};

// Returns the renderer so that the caller can still set size and colour.
SpriteRenderer& AddSprite(World& world, const char* name, const char* region, Vec3 at, int16_t order,
                          Transform* parent = nullptr) {
  SceneObject& o = world.CreateObject(name, parent);
  o.GetTransform().SetLocalPosition(at);
  auto& r = o.AddComponent<SpriteRenderer>();
  r.SetRegion(GameAssets::Region(region));
  r.sortingOrder = order;
  return r;
}

// The tap prompt and the language panel: a card with the prompt, two language buttons and the
// confirm button, every caption from the text table so the panel switches language at once.
void BuildTitleUi(World& world, TitleIdleMotion& motion) {
  World::CreationBatch batch(world);
  SceneObject& canvas = FrontendKit::Canvas(world, "TitleCanvas").Object();
  SceneObject& title = world.CreateObject("Title02", &canvas.GetTransform());
  title.AddComponent<UiRect>().Place(UiRect::Anchor::Stretch, {0, 0}, {0, 0});
  UiText& prompt = FrontendKit::KeyedText(title, "TapToStart", "TapToStart", 84, Palette::kInk, UiRect::Anchor::Bottom,
                                          {0, 330}, {1000, 160});
  prompt.outlineWidth = 6;
  prompt.outlineColor = Palette::kWhite;
  prompt.raycastTarget = false;
  motion.prompt = &prompt;

  SceneObject& panel = UiFactory::Group(title, "SelectLanguage", UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
  auto& group = panel.AddComponent<UiCanvasGroup>();
  UiImage& dim = UiFactory::Image(panel, "Dim", nullptr, Palette::Alpha(Palette::kInk, 0.35f), UiRect::Anchor::Stretch,
                                  {0, 0}, {0, 0});
  dim.GetRect()->fillScreen = true;
  UiImage& card = UiFactory::Panel(panel, "Card", Palette::kWhite, UiRect::Anchor::Center, {0, -80}, {920, 1000});
  UiText& prompt2 = FrontendKit::KeyedText(card.Object(), "Prompt", "Text_SelectLanguage", 60, Palette::kInk,
                                           UiRect::Anchor::Top, {0, -70}, {820, 160});
  prompt2.raycastTarget = false;
  auto& screen = title.AddComponent<Title02>();
  // The button is made with an empty caption; the LocalizedText added to its label carries the key
  // instead. The wiring below fetches that component again from the label.
  auto captioned = [&](const char* name, const char* key, Color color, Vec2 at) -> UiButton& {
    UiButton& button = FrontendKit::BigButton(card.Object(), name, "", color, UiRect::Anchor::Top, at, {680, 180});
    button.label->Object().AddComponent<LocalizedText>(key);
    return button;
  };
  // Buttons are 180 tall, so the steps between them leave a gap of 50 between the languages (500 -
  // 270 - 180) and 90 above the confirm button (770 - 500 - 180).
  UiButton& japanese = captioned("JapaneseButton", "LanguageJapanese", FrontendKit::kButtonColors[1], {0, -270});
  UiButton& english = captioned("EnglishButton", "LanguageEnglish", FrontendKit::kButtonColors[0], {0, -500});
  UiButton& decide = captioned("DecisionButton", "Decide", FrontendKit::kButtonColors[2], {0, -770});
  // The captures refer to the components themselves, not to this function's local references, so
  // they stay valid after it returns for as long as those components live.
  japanese.onClick.AddListener([&screen] { screen.OnPressJapaneseButton(); });
  english.onClick.AddListener([&screen] { screen.OnPressEnglishButton(); });
  // Both buttons get the same listener, since a choice concerns the look of the pair. It is added
  // after the press handlers.
  for (UiButton* button : {&japanese, &english})
    button->onClick.AddListener([&japanese, &english] { FrontendKit::ShowChosenLanguage(japanese, english); });
  decide.onClick.AddListener([&screen] { screen.OnPressSelectLanguage(); });
  screen._selectLanguageUIGroup = &group;
  screen._japanese = japanese.label->Object().GetComponent<LocalizedText>();
  screen._english = english.label->Object().GetComponent<LocalizedText>();
  screen._text = prompt2.Object().GetComponent<LocalizedText>();
  screen._decision = decide.label->Object().GetComponent<LocalizedText>();
  screen._tapToStart = &prompt;
  screen._languageCard = card.GetRect();
  // Equals the step from the English button to the confirm button (770 - 500), so it must change
  // along with those positions.
  screen._decisionBand = 270;  // the confirm button (180) and the gap above it
}

}  // namespace

void Title02Scene::Build(World& world) {
  // Comes before the asset check, so a world without art still gets the essentials, but none of
  // the sprites or UI below.
  SceneEssentials::Create(world);
  if (!GameAssets::IsLoaded()) return;  // logic-only worlds (tests) have no art

  SceneObject& backdrop = world.CreateObject("Backdrop");
  auto& bg = backdrop.AddComponent<SpriteRenderer>();
  bg.size = {40, 40};  // fills any window shape
  bg.color = FrontendKit::kBackdropColor;
  bg.sortingOrder = -100;
  // Hands the sprite's own colour to the page, so the two match.
  PageBackdrop::Set(bg.color.r, bg.color.g, bg.color.b);
  // Sorting orders stack the scene: backdrop -100, glow -90, ring -50, bubbles -40, logo 10.
  auto& glow = AddSprite(world, "Glow", "SoftCircle", {0, 0.6f, 0}, -90);
  glow.size = {16, 16};
  glow.color = Palette::Alpha(Palette::kWhite, 0.7f);

  AddSprite(world, "Ring", "Title_RingBackdrop", {0, 0.2f, 0}, -50);
  auto& logo = AddSprite(world, "Logo", "Title_Logo", {0, TitleIdleMotion::kLogoY, 0}, 10);

  SceneObject& bubbles = world.CreateObject("RisingBubbles");
  bubbles.GetTransform().SetLocalPosition({0, -10.5f, 0});
  auto& emitter = bubbles.AddComponent<ParticleEmitter>();
  ParticleParams p;
  // At 3 bubbles a second living at most 8 seconds, about 24 are alive at once, so the cap of 48
  // is not what limits the flow.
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
  // Fading to zero alpha lets a bubble vanish without a visible pop at the end of its life.
  p.colorEnd = Palette::Alpha(Palette::kWhite, 0);
  p.region = GameAssets::Region("TapEffect_Bubble");
  p.sortingOrder = -40;
  emitter.system.SetParams(p);
  emitter.system.Play();
  emitter.useRealTime = true;

  // Must exist before BuildTitleUi, which stores the tap prompt in it.
  auto& motion = backdrop.AddComponent<TitleIdleMotion>();
  motion.logo = &logo.GetTransform();
  BuildTitleUi(world, motion);
}

}  // namespace rw
