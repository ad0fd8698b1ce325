// The splash where a virus hits the wall: shown, plays once, hides itself at the end.
#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"

namespace rw {

class SpriteFrameAnimator;
class SpriteRenderer;

class HitWallSplash : public Component {
 public:
  float frameSeconds = 0.05f;
  void Play();
  void Hide();
  void SetSplashSpriteColor(Color color);

 protected:
  void OnCreate() override;

 private:
  SpriteFrameAnimator* _animator = nullptr;
  SpriteRenderer* _sprite = nullptr;
};

}  // namespace rw
