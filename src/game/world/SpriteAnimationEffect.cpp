// Pooled one-shot sprite animation.
#include "game/world/SpriteAnimationEffect.h"

#include "engine/SceneObject.h"
#include "game/world/SpriteFrameAnimator.h"
#include "render/SpriteRenderer.h"

namespace rw {

// Prepares a reusable effect and carries it through one cycle: hidden under its owner, shown and
// detached by PlayAnim after an optional delay, then hidden and reattached when the animator
// reports the end. Init must come first, as it finds the animator and sets the end callback. It
// records the default scale only the first time, so a scale set by a user does not become the
// default.
void SpriteAnimationEffect::Init(SceneObject* owner) {
  _animator = Object().GetComponent<SpriteFrameAnimator>();
  _renderer = Object().GetComponent<SpriteRenderer>();
  if (_animator) _animator->onAnimEnd = [this] { OnAnimEnd(); };
  Object().SetActive(false);
  _owner = owner;
  if (owner) GetTransform().SetParent(&owner->GetTransform(), true);
  if (_isFirstInit) {
    _isFirstInit = false;
    _defaultLocalScale = GetTransform().LocalScale();
  }
  GetTransform().SetLocalScale(_defaultLocalScale);
}

void SpriteAnimationEffect::SetRealTime(bool realTime) {
  if (_animator) _animator->useRealTime = realTime;
}

void SpriteAnimationEffect::PlayAnim(float delay) {
  Object().SetActive(true);
  // The object is active during the delay but draws nothing; DelayedStart turns the renderer on.
  if (_renderer) _renderer->SetEnabled(false);
  Transform* root = GetTransform().Root();
  if (!root->Object().ActiveInHierarchy() || !Object().ActiveInHierarchy()) return;
  // A new call during the delay replaces the waiting start.
  if (_pendingStart) StopSequence(_pendingStart);
  _pendingStart = StartSequence(DelayedStart(delay));
}

Sequence SpriteAnimationEffect::DelayedStart(float delay) {
  if (delay > 0) co_await WaitRealSeconds{delay};
  if (_renderer) _renderer->SetEnabled(true);
  if (_animator) _animator->Play(clip, frameSeconds, false);
  GetTransform().SetParent(nullptr, true);
  // Detached from an owner that outlives the scene, it must outlive it too.
  if (_owner && _owner->SurvivesSceneLoads()) Object().KeepAcrossScenes();
  _pendingStart = 0;
}

void SpriteAnimationEffect::OnAnimEnd() {
  // Reflesh also comes here, perhaps during the delay; a start left waiting would detach the
  // effect after it was put away.
  if (_pendingStart) {
    StopSequence(_pendingStart);
    _pendingStart = 0;
  }
  Object().SetActive(false);
  if (_owner) GetTransform().SetParent(&_owner->GetTransform(), true);
}

}  // namespace rw
