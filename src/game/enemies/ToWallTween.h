// The glide onto a wall cell of a virus or item that settles on the ring: its object moves in a
// straight line from where it is to the cell over a set time, as a tween owned by its component.
#pragma once

#include <functional>

#include "engine/TweenService.h"
#include "engine/Vector.h"

namespace rw {

class Component;
class Transform;

class ToWallTween {
 public:
  // Starts the glide of the owner's object to wallPos; onArrive runs when it gets there (not when
  // cancelled). A glide still running is cancelled first.
  void Start(Component& owner, Vec3 wallPos, float duration, std::function<void()> onArrive);
  void Cancel();
  Vec3 WallPos() const { return _wallPos; }

 private:
  Component* _owner = nullptr;
  Vec3 _orgPos;
  Vec3 _wallPos;
  TweenService::Id _tween = TweenService::kNone;
  std::function<void()> _onArrive;
};

}  // namespace rw
