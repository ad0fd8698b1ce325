// One pooled dash after-image: put where the runner was, it stays there while it plays.
#pragma once

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/Vector.h"

namespace rw {

class SpriteFrameAnimator;

class PlayerDash : public Component {
 public:
  float frameSeconds = 0.06f;
  void PlayAnim(Vec3 wPos, float wRotZ, Vec3 wScale);
  void OnAnimEnd() { Object().SetActive(false); }

 protected:
  void OnCreate() override;
  void OnLateUpdate() override;

 private:
  SpriteFrameAnimator* _animator = nullptr;
  Vec3 _pos;
  float _rot = 0;
  Vec3 _scaleSigne{1, 1, 1};
  Vec3 _orgLocalScale{1, 1, 1};
};

}  // namespace rw
