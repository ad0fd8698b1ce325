// The ending scene.
#include "game/scenes/EndingScene.h"

#include <cmath>

#include "game/controller/CueSheet_0.h"
#include "engine/FloatMath.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/art/GameAssets.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/effects/TaggedTextAnimator.h"
#include "game/effects/TaggedTextRenderer.h"
#include "game/controller/Localize.h"
#include "game/player/MouseAndTouchInputUtil.h"
#include "game/shared/SceneFlow.h"
#include "game/scenes/SceneCaption.h"
#include "game/scenes/SceneEssentials.h"
#include "game/world/PlayFieldArt.h"
#include "game/world/SpriteFrameAnimator.h"
#include "game/controller/GameClock.h"
#include "platform/PageBackdrop.h"
#include "render/SpriteRenderer.h"
#include "render/TextRenderer.h"

namespace rw {
namespace {

// Shows the closing screen: four animated characters, a caption, a thank-you message that appears
// phrase by phrase, and a hint to tap. Build assembles the objects and hands the scene pointers to
// the parts it drives later. OnCreate then fills in the localized texts and starts the animations
// and the fade, while OnStart resets the clock scale and starts the music. ReadyToLeave reveals
// the hint and reports a press, and Leave loads the title.
constexpr float kPhrasePause = 0.35f;  // seconds between one phrase landing and the next starting

}  // namespace

// Makes each line of the message its own animated phrase. The newline is kept and a new phrase
// opens after it with the pause, written as 0.350000, so "A", newline, "B" gives two phrases and
// only the second waits.
std::string EndingScene::PhraseMarkup(std::string_view message) {
  std::string markup = "<ta2_anim=1>";
  for (char c : message) {
    markup += c;
    if (c == '\n') markup += "<ta2_div><ta2_anim=1><ta2_wait=" + std::to_string(kPhrasePause) + ">";
  }
  return markup;
}

void EndingScene::Build(World& world) {
  SceneEssentials::Create(world);

  // OnCreate uses _animators, message and tapHint, which are set only after AddComponent has
  // returned, so the batch opens before the component is added and lasts to the end of the
  // function.
  World::CreationBatch batch(world);
  SpriteRenderer& bg = PlayFieldArt::AddSprite(world, "Backdrop", nullptr, "StageBG_Tile", {40, 40}, Palette::kStageBackgrounds[1], -100);
  bg.size = {40, 40};
  PageBackdrop::Set(bg.color.r, bg.color.g, bg.color.b);
  auto& scene = world.CreateObject("EndingScene").AddComponent<EndingScene>();
  struct Cast {
    const char* region;
    Vec3 at;
  };
  for (const Cast& c : {Cast{"RedVirus_Wait", {-3.0f, 0.9f, 0}}, Cast{"YellowVirus_Wait", {0, 0.2f, 0}},
                        Cast{"BlueVirus_Wait", {3.0f, 0.9f, 0}}, Cast{"Player_Move", {0, 2.9f, 0}}}) {
    // The region name is also the object's name, and OnCreate plays the clip of that name, so
    // renaming the object changes which clip is asked for.
    SpriteRenderer& r = PlayFieldArt::AddSprite(world, c.region, nullptr, c.region, {1.6f, 1.6f}, {1, 1, 1, 1}, 10, c.at);
    r.size = {2.4f, 2.4f};
    auto& animator = r.Object().AddComponent<SpriteFrameAnimator>();
    animator.renderer = &r;
    scene._animators.push_back(&animator);
  }
  SceneCaption::Create(world, "Congratulations", {0, 6.2f, 0}, SceneCaption::Style(1.3f, Palette::kUiAccent)).SetText("ALL CLEAR!");

  SceneObject& message = world.CreateObject("EndingMessage");
  message.GetTransform().SetLocalPosition({0, -3.6f, 0});
  auto& animator = message.AddComponent<TaggedTextAnimator>();
  animator.baseSpeed = 1.2f;  // about a second per phrase
  animator.delay = 1.2f;      // once the fade has uncovered the cast
  auto& drawer = message.AddComponent<TaggedTextRenderer>();
  if (GameAssets::IsLoaded()) drawer.font = &GameAssets::MainFont();
  drawer.style = SceneCaption::Style(0.72f, Palette::kInk);
  scene.message = &animator;

  Font::Style hint = SceneCaption::Style(0.5f, Palette::kInkSoft);
  hint.outlineWidth = 0;
  scene.tapHint = &SceneCaption::Create(world, "TapHint", {0, -7.6f, 0}, hint);
}

void EndingScene::OnCreate() {
  // Each character plays its kind's wait clip (objects are named after it).
  for (SpriteFrameAnimator* animator : _animators) animator->Play(animator->Object().Name(), 0.2f, true);
  // The message and the hint are both optional: a scene without them still animates its cast and
  // fades in.
  if (message) {
    message->text = PhraseMarkup(Localize::GetText("Ending_Thanks"));
    message->Play();
  }
  if (tapHint) {
    tapHint->SetText(Localize::GetText("Ending_TapToTitle"));
    // Hidden until ReadyToLeave is first called.
    tapHint->Object().SetActive(false);
  }
  SceneFlow::FadeIn();
}

void EndingScene::OnStart() {
  GameClock::SetScale(1);
  // Without a game controller the scene simply runs with no music.
  if (SUniqueGameController* game = SUniqueGameController::Instance()) game->BGMCueSource().Play(CueSheet_0::MSC_STAGECLEARALL);
}

bool EndingScene::ReadyToLeave() {
  if (tapHint) {
    // The hint breathes once it is true.
    tapHint->Object().SetActive(true);
    // The offset of 1.57 is about a quarter turn, so the pulse starts at 0 when Elapsed() equals
    // _maxWaitTimeToTitle. It peaks about 0.79 seconds later and repeats every 1.57 seconds, which
    // moves the alpha below between 0.45 and 1.
    const float pulse = 0.5f + 0.5f * FloatMath::Sin((Elapsed() - _maxWaitTimeToTitle) * 4.f - 1.57f);
    tapHint->style.color.a = 0.45f + 0.55f * pulse;
  }
  return MouseAndTouchInputUtil::GetMouseButtonDown(GetWorld().GetInput(), 0);
}

void EndingScene::Leave() { GetWorld().LoadScene("Title02"); }

}  // namespace rw
