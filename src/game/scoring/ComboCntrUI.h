// The combo counter: shows the count with a pop, stays solid, then fades as the combo runs out.
#pragma once

#include "engine/Component.h"

namespace rw {

class SpriteRenderer;
class TextPopAnimation;
class TextRenderer;

class ComboCntrUI : public Component {
 public:
  TextPopAnimation* _textAnimator = nullptr;
  TextRenderer* _text = nullptr;
  SpriteRenderer* badge = nullptr;  // faded with the text (the canvas group)
  float _solidTextTimeRate = 0.6f;
  float _comboTimeDuration = 1;

  void Init(float comboTimeDuration) { _comboTimeDuration = comboTimeDuration; }
  void SetCombo(int combo);
  void AddComboTIme(float v) { _comboTime += v; }
  float Alpha() const { return _alpha; }

 protected:
  void OnStart() override { SetAlpha(0); }
  void OnUpdate() override;

 private:
  void SetAlpha(float a);
  float _comboTime = 0;
  float _alpha = 0;
};

}  // namespace rw
