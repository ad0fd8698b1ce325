// Breathing background.
#include "game/effects/StageBG.h"

#include <algorithm>

#include "engine/FloatMath.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "render/MainCamera.h"
#include "render/SpriteRenderer.h"

namespace rw {

void StageBG::OnCreate() {
  _orgScale = GetTransform().LocalScale().xy();
  _sprite = Object().GetComponent<SpriteRenderer>();
  if (_sprite) _designSize = _sprite->size;
}

// Only the sprite's size follows the window: the transform, which runs the same on every screen,
// stays the breathing alone. A unit to spare keeps the camera's shake inside.
void StageBG::CoverTheView() {
  if (!_sprite) return;
  const Vec2 half = MainCamera::Get().VisibleHalfExtents();
  _sprite->size = {std::max(_designSize.x, 2 * half.x / _orgScale.x + 1), std::max(_designSize.y, 2 * half.y / _orgScale.y + 1)};
}

void StageBG::OnUpdate() {
  CoverTheView();
  _timer += Time::deltaTime;
  const float a = _timer * _scaleSpeed;
  GetTransform().SetLocalScale({_orgScale.x * (1 + _scaleFactor * (0.5f + 0.5f * FloatMath::Sin(a))),
                                _orgScale.y * (1 + _scaleFactor * (0.5f + 0.5f * FloatMath::Cos(a))), 1});
}

}  // namespace rw
