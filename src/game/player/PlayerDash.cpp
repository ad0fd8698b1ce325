// Dash after-image.
#include "game/player/PlayerDash.h"

#include "engine/SceneObject.h"
#include "game/world/SpriteFrameAnimator.h"

namespace rw {

namespace {
// Shows a one-shot clip at a fixed world placement: PlayAnim stores the placement and each late
// update writes it again, so a moving parent does not carry the picture along. The clip's end
// deactivates the object, which frees it for reuse.
float SignOf(float v) { return v < 0 ? -1.f : 1.f; }
}  // namespace

void PlayerDash::OnCreate() {
  _animator = Object().GetComponent<SpriteFrameAnimator>();
  if (_animator) _animator->onAnimEnd = [this] { OnAnimEnd(); };
  _orgLocalScale = GetTransform().LocalScale();
}

void PlayerDash::PlayAnim(Vec3 wPos, float wRotZ, Vec3 wScale) {
  Object().SetActive(true);
  if (_animator) _animator->Play("Player_Dash", frameSeconds, false);
  _pos = wPos;
  _rot = wRotZ;
  _scaleSigne = wScale;
  // Applied at once, without waiting for the next late update.
  OnLateUpdate();
}

void PlayerDash::OnLateUpdate() {
  GetTransform().SetPosition(_pos);
  GetTransform().SetRotationZ(_rot);
  GetTransform().SetLocalScale({_orgLocalScale.x * SignOf(_scaleSigne.x), _orgLocalScale.y * SignOf(_scaleSigne.y),
                                _orgLocalScale.z * SignOf(_scaleSigne.z)});
}

}  // namespace rw
