// Stamina gauge.
#include "game/player/StaminaGaugeUI.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "render/SpriteRenderer.h"

namespace rw {

// Shows a value by scaling the fill sprite along x; the value is clamped first, so 1.2 is stored
// and drawn as 1, and it is kept even without a fill.
void StaminaGaugeUI::SetValue(float value) {
  _value = std::clamp(value, 0.f, 1.f);
  if (fill) {
    Vec3 s = fill->GetTransform().LocalScale();
    fill->GetTransform().SetLocalScale({_value, s.y, s.z});
  }
}

Color StaminaGaugeUI::FillColor() const { return fill ? fill->color : Color{}; }

void StaminaGaugeUI::SetFillColor(Color color) {
  if (fill) fill->color = color;
}

}  // namespace rw
