// Growing, fading flash.
#include "game/world/EnemyImpactWallEffect.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "render/SpriteRenderer.h"

namespace rw {

// Plays a flash that grows and then fades, on game or unscaled time. OnCreate stores the object's
// scale and the sprite's alpha and hides it, StartEffect restores both and restarts the counter,
// and OnUpdate runs until _effectTime is passed or Hide is called.
void EnemyImpactWallEffect::OnCreate() {
  _renderer = Object().GetComponent<SpriteRenderer>();
  _defaultScale = GetTransform().LocalScale();
  if (_renderer) _defaultAlpha = _renderer->color.a;
  _isValid = false;
  SetColorAlpha(0);
}

void EnemyImpactWallEffect::StartEffect() {
  SetColorAlpha(_defaultAlpha);
  GetTransform().SetLocalScale(_defaultScale);
  _cntr = 0;
  _isValid = true;
}

void EnemyImpactWallEffect::Hide() {
  _isValid = false;
  SetColorAlpha(0);
}

void EnemyImpactWallEffect::SetColorAlpha(float a) {
  if (_renderer) _renderer->color.a = a;
}

void EnemyImpactWallEffect::OnUpdate() {
  if (!_isValid) return;
  const float dt = _isUnscaledDeltaTimeAnim ? Time::unscaledDeltaTime : Time::deltaTime;
  _cntr += dt;
  if (_cntr > _effectTime) {
    SetColorAlpha(0);
    _isValid = false;
  } else if (_cntr > _fadeOutStartTime) {
    // With a fade from 0.2 to 0.5 seconds, a counter of 0.35 gives half of the stored alpha.
    SetColorAlpha((1 - (_cntr - _fadeOutStartTime) / (_effectTime - _fadeOutStartTime)) * _defaultAlpha);
  }
  Vec3 s = GetTransform().LocalScale();
  GetTransform().SetLocalScale({s.x + dt * _scaleSpeed, s.y + dt * _scaleSpeed, s.z});
}

}  // namespace rw
