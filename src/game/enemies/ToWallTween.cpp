// The glide onto a wall cell.
#include "game/enemies/ToWallTween.h"

#include "engine/Component.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace rw {

// Slides a component's object to a target by one tween at a time. Start cancels through the old
// _owner before replacing it, and the callbacks hold this, so the object must stay put during a
// glide.
void ToWallTween::Start(Component& owner, Vec3 wallPos, float duration, std::function<void()> onArrive) {
  Cancel();
  _owner = &owner;
  _orgPos = owner.GetTransform().Position();
  _wallPos = wallPos;
  _onArrive = std::move(onArrive);
  _tween = owner.GetWorld()
               .Tweens()
               .Value(0.f, 1.f, duration,
                      [this](float t) { _owner->GetTransform().SetPosition(Vec3::Lerp(_orgPos, _wallPos, t)); })
               .SetOwner(&owner)
               .OnComplete([this] {
                 // Cleared before the callback, so a glide started from there keeps its id.
                 _tween = TweenService::kNone;
                 if (_onArrive) _onArrive();
               });
}

void ToWallTween::Cancel() {
  if (_tween && _owner) _owner->GetWorld().Tweens().Cancel(_tween);
  _tween = TweenService::kNone;
}

}  // namespace rw
