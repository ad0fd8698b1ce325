// Fling-off motion.
#include "game/world/UpdateFliped.h"

#include <cmath>

#include "engine/FloatMath.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"

namespace rw {

// Flings an object away from the player along a falling arc, in steps driven by Update. The first
// step fixes direction and start point, the next ones move and spin the object, and a last one
// returns true and rearms the motion.
void UpdateFliped::Init(SceneObject* owner, Transform* player) {
  _owner = owner;
  _player = player;
  _state = State::StartFlip;
  _timer = 0;
}

void UpdateFliped::Reflesh() {
  _state = State::StartFlip;
  _timer = 0;
}

bool UpdateFliped::Update(float deltaTime) {
  if (!_owner) return false;
  Transform& t = _owner->GetTransform();
  switch (_state) {
    case State::StartFlip: {
      Vec3 away = t.Position();
      if (_player) {
        const float rad = _player->RotationZ() * kDeg2Rad;
        // Adds the player's up direction to the offset: a mark 1 unit to the right of an unrotated
        // player gives (1, 1) and flies off diagonally.
        away = away - _player->Position() + Vec3{-FloatMath::Sin(rad), FloatMath::Cos(rad), 0};
      }
      const float len = std::sqrt(away.x * away.x + away.y * away.y);
      // An offset of almost no length has no direction, so straight up is used.
      const Vec3 dir = len > 1e-6f ? Vec3{away.x / len, away.y / len, 0} : Vec3{0, 1, 0};
      _velocity = dir * _forceStrength;
      _start = t.Position();
      _state = State::Falling;
      return false;
    }
    case State::Falling: {
      t.SetRotationZ(t.RotationZ() + kRotateSpeed * deltaTime);
      // The position is computed from the start point and total time, so rounding errors do not
      // build up over the fall.
      const float k = 0.5f * kGravityScale * _timer * _timer;
      t.SetPosition({_start.x + _velocity.x * _timer + k * kGravity.x, _start.y + _velocity.y * _timer + k * kGravity.y,
                     _start.z});
      _timer += deltaTime;
      if (_timer >= kFallingTime) {
        _timer = 0;
        _state = State::Disable;
      }
      return false;
    }
    case State::Disable:
      _state = State::StartFlip;
      return true;
  }
  return false;
}

}  // namespace rw
