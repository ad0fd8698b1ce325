// Explosion storm.
#include "game/world/ExplosionsRoot.h"

#include <cmath>

#include "engine/FloatMath.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/world/SpriteAnimationEffect.h"
#include "render/SpriteRenderer.h"

namespace rw {

// Builds a pool of hidden effects and plays them as one storm: the last pool entry is the big
// central explosion, and the others form the ring. Play starts a sequence that shows the big one,
// waits, starts the small ones with random size, turn and delay, and then moves them outwards
// frame by frame. The waiting and the movement use unscaled time, so they go on when game time is
// slowed or stopped.
void ExplosionsRoot::OnCreate() {
  if (!_explosionPrefab) return;
  _explosions.reserve(static_cast<size_t>(_explosionPreservedNums));
  for (int i = 0; i < _explosionPreservedNums; ++i) {
    SpriteAnimationEffect& e = _explosionPrefab(GetWorld(), &GetTransform());
    e.Init(&Object());
    _explosions.push_back(&e);
  }
}

// The desktop's Return key is the "Submit" button.
void ExplosionsRoot::OnUpdate() {
  if (GetWorld().GetInput().GetKeyDown(Input::Key::Return)) Play();
}

void ExplosionsRoot::Play() {
  // The sequence needs the main effect and at least one small one: it reads entry 0 as a small one
  // and divides by n - 1.
  if (_explosions.size() < 2) return;
  StartSequence(PlaySequence());
}

Sequence ExplosionsRoot::PlaySequence() {
  const size_t n = _explosions.size();
  SpriteAnimationEffect* main = _explosions[n - 1];
  main->GetTransform().SetLocalScale({_mainExplosionScale, _mainExplosionScale, _mainExplosionScale});
  main->PlayAnim(0);
  float timer = 0;
  while (timer < _startSmallExplosion) {
    co_await NextFrame{};
    timer += Time::unscaledDeltaTime;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    SpriteAnimationEffect* e = _explosions[i];
    if (SpriteRenderer* r = e->Renderer()) r->color = _smallExplosionColor;
    const float s = _smallExplosionScale + Random::Range(0.f, _smallExplosionRandomScale);
    e->GetTransform().SetLocalScale({s, s, s});
    e->GetTransform().SetLocalEulerAngles({0, 0, static_cast<float>(Random::Range(0, 360))});
    e->PlayAnim(Random::Range(0.f, _smallExplosionRandomStart));
  }
  timer = 0;
  // The first small explosion stands for the whole ring: movement stops for all of them when it
  // hides itself. Its object is already active during its start delay, so the loop does not end
  // early.
  while (_explosions[0]->Object().ActiveSelf()) {
    timer += Time::unscaledDeltaTime;
    const float k = _smallExplosionSpeedCurve.Evaluate(timer / _smallExplosionAnimTime) * _smallExplosionMoveLength;
    for (size_t i = 0; i + 1 < n; ++i) {
      // With 10 effects the 9 small ones are 40 degrees apart, and the first flies straight up.
      const float a = static_cast<float>(i) / static_cast<float>(n - 1) * 360.f * kDeg2Rad;
      const Vec3 up{-FloatMath::Sin(a), FloatMath::Cos(a), 0};
      _explosions[i]->GetTransform().SetPosition(GetTransform().Position() + up * k);
    }
    co_await NextFrame{};
  }
}

}  // namespace rw
