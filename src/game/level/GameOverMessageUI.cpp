// The end-of-level banners and their drop-in animations.
#include "game/level/GameOverMessageUI.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/art/Palette.h"
#include "game/shared/FrontendKit.h"
#include "ui/UiAnimator.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace rw {
namespace {

// Shows one of two banners over the level and tells the caller when its animation is over. A Show
// call makes the shared canvas group visible, activates the banner's objects, stores the callback
// and starts the animator state; the animator's end event is then matched by state name and runs
// the stored callback. A banner stays up after its callback until Hide is called.
constexpr float kFaderAlpha = 0.55f;

// Both banners use the same place and size, so they would cover each other if active together. The
// outline colour is derived from the plate's colour.
SceneObject& Banner(SceneObject& parent, const char* name, const char* key, Color color) {
  UiImage& plate = UiFactory::Panel(parent, name, color, UiRect::Anchor::Center, {0, 160}, {980, 300});
  plate.raycastTarget = false;
  UiText& text = FrontendKit::KeyedText(plate.Object(), "Caption", key, 108, Palette::kWhite, UiRect::Anchor::Stretch,
                                        {0, 6}, {-40, 0});
  text.outlineWidth = 8;
  text.outlineColor = Palette::OutlineOf(color);
  text.wrap = false;
  text.raycastTarget = false;
  return plate.Object();
}

// A banner that drops in with an overshoot and settles, over 1.2 seconds.
void AddBannerState(UiAnimator& animator, const char* state, const char* banner, bool withFader) {
  UiAnimator::State& s = animator.AddState(state, 1.2f);
  // The scale falls from 1.6 to 1 in 0.45 seconds, dipping below 1 on the way because OutBack
  // overshoots its target. The equal keys at 0.45 and 1.2 then hold it still for the remaining
  // 0.75.
  s.tracks.push_back({banner, UiAnimator::Property::Scale,
                      {{0, {1.6f, 1.6f}, Ease::Type::OutBack}, {0.45f, {1, 1}}, {1.2f, {1, 1}}}});
  s.tracks.push_back({banner, UiAnimator::Property::Alpha, {{0, {0}}, {0.3f, {1}}, {1.2f, {1}}}});
  if (withFader) s.tracks.push_back({"GameOverFader", UiAnimator::Property::Alpha, {{0, {0}}, {0.6f, {kFaderAlpha}}}});
}

}  // namespace

GameOverMessageUI& GameOverMessageUI::Create(SceneObject& canvas) {
  // OnCreate needs the three object pointers, which are filled in only at the end of this
  // function, after the component is added.
  World::CreationBatch batch(canvas.GetWorld());
  SceneObject& root = UiFactory::Group(canvas, "GameOverMessageUI", UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
  root.SetTag("GameUI");
  root.AddComponent<UiCanvasGroup>();
  UiImage& fader = UiFactory::Image(root, "GameOverFader", nullptr, Palette::Alpha(Palette::kInk, kFaderAlpha),
                                    UiRect::Anchor::Stretch, {0, 0}, {0, 0});
  fader.GetRect()->fillScreen = true;
  auto& animator = root.AddComponent<UiAnimator>();
  // The tracks find their targets by object name, and the banners are not built yet here. The
  // names must match those passed to Banner below.
  AddBannerState(animator, kInGameOver, "GameOverBanner", true);
  AddBannerState(animator, kInStageClear, "StageClearBanner", false);
  auto& ui = root.AddComponent<GameOverMessageUI>();
  ui._gameOverFaderUI = &fader.Object();
  ui._gameOverUI = &Banner(root, "GameOverBanner", "GameOver", Palette::kWallDead);
  ui._stageClearUI = &Banner(root, "StageClearBanner", "StageClear", Palette::kGaugeFill);
  return ui;
}

void GameOverMessageUI::OnCreate() {
  _group = Object().GetComponent<UiCanvasGroup>();
  _animator = Object().GetComponent<UiAnimator>();
  // Everything starts inactive, so making the group visible reveals only what the Show call
  // activates.
  for (SceneObject* o : {_gameOverUI, _gameOverFaderUI, _stageClearUI})
    if (o) o->SetActive(false);
  if (_animator) {
    _animator->onStateEnd.AddListener([this](const std::string& state) {
      // The argument is a std::string, so this compares the text of the names, not pointers.
      if (state == kInGameOver) OnFinished_In_GameOver();
      if (state == kInStageClear) OnFinished_In_StageClear();
    });
  }
  Hide();
}

void GameOverMessageUI::ShowGameOver(std::function<void()> onFinished) {
  if (_group) _group->SetVisible(true, true, true);
  if (_gameOverFaderUI) _gameOverFaderUI->SetActive(true);
  if (_gameOverUI) _gameOverUI->SetActive(true);
  // Stored before the animation starts, so the end event finds this callback and not one from an
  // earlier call.
  _onFinished_In_GameOver = std::move(onFinished);
  if (_animator) _animator->CrossFade(kInGameOver, 0);
}

void GameOverMessageUI::ShowStageClear(std::function<void()> onFinished) {
  if (_group) _group->SetVisible(true, true, true);
  // The fader is left out here, so the play field isn't dimmed behind this banner.
  if (_stageClearUI) _stageClearUI->SetActive(true);
  _onFinished_In_StageClear = std::move(onFinished);
  if (_animator) _animator->CrossFade(kInStageClear, 0);
}

void GameOverMessageUI::Hide() {
  if (_group) _group->SetVisible(false, false, false);
}

void GameOverMessageUI::OnFinished_In_GameOver() {
  // Calling an empty std::function throws, so the check lets callers pass nullptr when they need
  // no report.
  if (_onFinished_In_GameOver) _onFinished_In_GameOver();
}

void GameOverMessageUI::OnFinished_In_StageClear() {
  if (_onFinished_In_StageClear) _onFinished_In_StageClear();
}

}  // namespace rw
