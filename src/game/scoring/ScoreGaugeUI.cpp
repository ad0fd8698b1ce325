// Bar gauge.
#include "game/scoring/ScoreGaugeUI.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "render/SpriteRenderer.h"

namespace rw {

// Stretches the fill by value over maximum, held to 0 to 1, so 30 of 120 gives 0.25; a maximum of
// zero shows full.
void ScoreGaugeUI::Refresh() {
  if (!fill) return;
  const float f = _max > 0 ? std::clamp(_value / _max, 0.f, 1.f) : 1.f;
  Vec3 s = fill->GetTransform().LocalScale();
  fill->GetTransform().SetLocalScale({f, s.y, s.z});
}

}  // namespace rw
