// The stage's bar gauge: a slider whose fill shows the score towards the clear score.
#pragma once

#include "engine/Component.h"

namespace rw {

class SpriteRenderer;

class ScoreGaugeUI : public Component {
 public:
  SpriteRenderer* fill = nullptr;
  void SetMaxValue(float max) { _max = max; Refresh(); }
  void SetValue(float value) { _value = value; Refresh(); }
  float Value() const { return _value; }
  float MaxValue() const { return _max; }

 private:
  void Refresh();
  float _max = 1;
  float _value = 0;
};

}  // namespace rw
