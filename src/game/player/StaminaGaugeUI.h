// The stamina gauge: a bar whose fill the runner sets (0..1) and tints while infected.
#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"

namespace rw {

class SpriteRenderer;

class StaminaGaugeUI : public Component {
 public:
  SpriteRenderer* fill = nullptr;
  float fullWidth = 3;

  void SetValue(float value);
  float Value() const { return _value; }
  Color FillColor() const;
  void SetFillColor(Color color);

 private:
  float _value = 1;
};

}  // namespace rw
