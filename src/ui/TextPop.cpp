// Text pop timing: character i runs from i * delay for one character duration.
#include "ui/TextPop.h"

#include <algorithm>

#include "engine/Ease.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace rw {

// Play counts the text's characters, restarts the clock and attaches this object as the text's
// character effect. OnUpdate then advances the clock, from which Apply works out one character's
// scale, alpha and offset, and Stop detaches the effect.
UiText* TextPop::Text() const { return Object().GetComponent<UiText>(); }

float TextPop::Duration() const {
  // The last character starts after count - 1 delays: ten characters at the defaults take 9 *
  // 0.045 + 0.28 = 0.685 seconds.
  return std::max(0, _count - 1) * characterDelay + characterDuration;
}

float TextPop::Progress() const {
  if (!_playing) return 1;
  float d = Duration();
  return d > 0 ? std::clamp(_elapsed / d, 0.f, 1.f) : 1.f;
}

void TextPop::SetProgress(float progress) { _elapsed = std::clamp(progress, 0.f, 1.f) * Duration(); }

void TextPop::Play() {
  UiText* text = Text();
  _count = text ? text->CharacterCount() : 0;
  _elapsed = 0;
  _playing = true;
  if (text) text->SetCharacterEffect(this);
}

void TextPop::Stop() {
  _playing = false;
  if (UiText* text = Text()) text->SetCharacterEffect(nullptr);
}

void TextPop::OnDisable() { Stop(); }

void TextPop::OnUpdate() {
  if (!_playing) return;
  _elapsed += useRealTime ? Time::unscaledDeltaTime : Time::deltaTime;
  if (_elapsed >= Duration()) {
    // Stopping first lets an onComplete handler call Play again without being undone.
    Stop();
    onComplete.Invoke();
  }
}

void TextPop::Apply(int index, int, float& scale, float& alpha, Vec2& offset) const {
  float t = characterDuration > 0 ? (_elapsed - float(index) * characterDelay) / characterDuration : 1.f;
  t = std::clamp(t, 0.f, 1.f);
  scale = Ease::Evaluate(Ease::Type::OutBack, t);
  // Fully opaque at t = 0.4, well before the growth ends.
  alpha = std::min(1.f, t * 2.5f);
  offset = {0, -rise * (1 - Ease::Evaluate(Ease::Type::OutQuad, t))};
}

}  // namespace rw
