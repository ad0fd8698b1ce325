// Wall splash.
#include "game/world/HitWallSplash.h"

#include "engine/SceneObject.h"
#include "game/world/SpriteFrameAnimator.h"
#include "render/SpriteRenderer.h"

namespace rw {

// Hides the splash at creation and hides it again through the animator's end callback, so a played
// splash needs no caller to remove it.
void HitWallSplash::OnCreate() {
  _animator = Object().GetComponent<SpriteFrameAnimator>();
  _sprite = Object().GetComponent<SpriteRenderer>();
  if (_animator) _animator->onAnimEnd = [this] { Hide(); };
  Hide();
}

void HitWallSplash::Play() {
  Object().SetActive(true);
  // Without looping the clip reaches its end and fires the callback; with no animator the splash
  // stays visible until Hide is called.
  if (_animator) _animator->Play("Wall_Splash", frameSeconds, false);
}

void HitWallSplash::Hide() { Object().SetActive(false); }

void HitWallSplash::SetSplashSpriteColor(Color color) {
  if (_sprite) _sprite->color = color;
}

}  // namespace rw
