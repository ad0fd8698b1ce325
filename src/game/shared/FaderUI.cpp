// The animated white-out of the play screen.
#include "game/shared/FaderUI.h"

#include "engine/SceneObject.h"
#include "ui/UiAnimator.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"

namespace rw {

namespace {

// Builds a white full-screen image and fades it by animating the alpha of its canvas group. Each
// state is a two-key linear alpha track; FadeIn, FadeOut and FadeOutImmediately pick one through
// Show. The animator's end event sets m_IsFadeFinished, which callers poll to learn when the fade
// is over.
void AddAlphaState(UiAnimator& animator, const char* name, float length, float from, float to) {
  UiAnimator::State& state = animator.AddState(name, length);
  UiAnimator::Track& alpha = state.tracks.emplace_back();
  alpha.property = UiAnimator::Property::Alpha;
  alpha.keys = {{0, {from, 0, 0, 0}, Ease::Type::Linear}, {length, {to, 0, 0, 0}, Ease::Type::Linear}};
}

}  // namespace

FaderUI& FaderUI::Create(SceneObject& canvas) {
  SceneObject& object = UiFactory::Group(canvas, "FaderUI", UiFactory::Anchor::Stretch, {0, 0}, {0, 0}).Object();
  object.SetTag("GameUI");
  auto& group = object.AddComponent<UiCanvasGroup>();
  group.alpha = 0;
  auto& animator = object.AddComponent<UiAnimator>();
  AddAlphaState(animator, "FaderUIIn", kFadeSeconds, 1, 0);
  AddAlphaState(animator, "FaderUIOut", kFadeSeconds, 0, 1);
  // Both keys are 1, so the cover is full from the start of this state, which lasts one frame at
  // 60 fps.
  AddAlphaState(animator, "FaderUIOutImmediately", 1.f / 60.f, 1, 1);
  auto& fader = object.AddComponent<FaderUI>();
  fader.m_Animator = &animator;
  fader._image = &UiFactory::Image(object, "FaderImage", nullptr, Color(1, 1, 1, 1), UiFactory::Anchor::Stretch,
                                   {0, 0}, {0, 0});
  fader._image->raycastTarget = false;
  animator.onStateEnd.AddListener([&fader](const std::string&) { fader.OnFadeFinished(); });
  return fader;
}

void FaderUI::OnStart() {
  _group = Object().GetComponent<UiCanvasGroup>();
  if (_group) _group->blocksRaycasts = false;
}

void FaderUI::Show(const char* state) {
  if (m_Animator) m_Animator->CrossFade(state, 0);
}

void FaderUI::FadeIn() {
  Show("FaderUIIn");
  // The fade counts as running from here until the animator's end event.
  m_IsFadeFinished = false;
}

void FaderUI::FadeOut() {
  Show("FaderUIOut");
  m_IsFadeFinished = false;
}

void FaderUI::FadeOutImmediately() {
  Show("FaderUIOutImmediately");
  // There is no ramp to wait for, so callers see the fade as finished at once.
  m_IsFadeFinished = true;
}

}  // namespace rw
