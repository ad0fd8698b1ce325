// The fling-off of something knocked away by the player: thrown away from the player, tilted to
// its up side, spinning and falling for one second. A plain object stepped by its owner.
#pragma once

#include "engine/Vector.h"

namespace rw {

class SceneObject;
class Transform;

class UpdateFliped {
 public:
  enum class State { StartFlip = 0, Falling = 1, Disable = 2 };
  static constexpr float kFallingTime = 1;
  static constexpr float kRotateSpeed = 750;
  static constexpr float kGravityScale = 3;
  static constexpr Vec2 kGravity{0, -9.81f};

  void Init(SceneObject* owner, Transform* player);
  void Reflesh();
  // One step per frame; true in the step after the fall has run its second.
  bool Update(float deltaTime);
  State GetState() const { return _state; }

  float _forceStrength = 5;

 private:
  State _state = State::StartFlip;
  SceneObject* _owner = nullptr;
  Transform* _player = nullptr;
  float _timer = 0;
  Vec3 _velocity;
  Vec3 _start;
};

}  // namespace rw
