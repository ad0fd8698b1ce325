// Breathing background.
#include "game/effects/StageBG.h"

#include <cmath>

#include "engine/FloatMath.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace rw {

void StageBG::OnCreate() { _orgScale = GetTransform().LocalScale().xy(); }

void StageBG::OnUpdate() {
  _timer += Time::deltaTime;
  const float a = _timer * _scaleSpeed;
  GetTransform().SetLocalScale({_orgScale.x * (1 + _scaleFactor * (0.5f + 0.5f * FloatMath::Sin(a))),
                                _orgScale.y * (1 + _scaleFactor * (0.5f + 0.5f * FloatMath::Cos(a))), 1});
}

}  // namespace rw
