// Combo counter.
#include "game/scoring/ComboCntrUI.h"

#include <algorithm>
#include <string>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/scoring/TextPopAnimation.h"
#include "render/SpriteRenderer.h"
#include "render/TextRenderer.h"

namespace rw {

// Each new count refills the timer and restores full opacity; OnUpdate then drains it and derives
// the alpha from the time left.
void ComboCntrUI::SetCombo(int combo) {
  if (_text) _text->SetText(std::to_string(combo));
  _comboTime = _comboTimeDuration;
  if (_textAnimator) _textAnimator->Play();
  SetAlpha(1);
}

void ComboCntrUI::OnUpdate() {
  if (_comboTime <= 0) return;
  _comboTime -= Time::deltaTime;
  // With the defaults, alpha stays at 1 until 0.6 seconds remain, then falls evenly: 0.3 left
  // gives 0.5.
  SetAlpha(std::clamp(_comboTime / (_comboTimeDuration * _solidTextTimeRate), 0.f, 1.f));
}

void ComboCntrUI::SetAlpha(float a) {
  _alpha = a;
  if (_text) {
    _text->style.color.a = a;
    _text->style.outlineColor.a = a;
  }
  if (badge) badge->color.a = a;
}

}  // namespace rw
