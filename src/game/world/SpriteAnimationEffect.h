// A pooled one-shot sprite animation (explosion, smoke, catch burst, launch puff): rests hidden
// under its owner, may start after a delay, and once started stays where it was in the world.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector.h"

namespace rw {

class SpriteFrameAnimator;
class SpriteRenderer;

class SpriteAnimationEffect : public Component {
 public:
  // The clip it plays (scene data).
  std::string_view clip;
  float frameSeconds = 0.06f;

  void Init(SceneObject* owner);
  void PlayAnim(float delay);
  void OnAnimEnd();
  void Reflesh() { OnAnimEnd(); }
  // Plays on real time instead of game time (effects shown while play is frozen).
  void SetRealTime(bool realTime);
  SpriteRenderer* Renderer() const { return _renderer; }

 private:
  Sequence DelayedStart(float delay);
  SpriteFrameAnimator* _animator = nullptr;
  SpriteRenderer* _renderer = nullptr;
  Handle<SceneObject> _owner;  // may be gone by the time the animation ends
  SequenceId _pendingStart = 0;
  Vec3 _defaultLocalScale{1, 1, 1};
  bool _isFirstInit = true;
};

}  // namespace rw
