// Bomb on a decaying wall cell.
#include "game/world/Bomb.h"

#include <algorithm>
#include <cmath>

#include "audio/CuePlayer.h"
#include "game/controller/CueSheet_0.h"
#include "engine/FloatMath.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "game/world/SpriteAnimationEffect.h"
#include "render/SpriteRenderer.h"

namespace rw {

// Animates a bomb through its decay and blast. OnCreate stores the resting pose of the fuse, spark
// and body and leaves the object inactive. InitToStartDecay starts a run from that pose, after
// which UpdateAnimation and, for the shake, UpdateShakeAnimation are fed the elapsed time. Explode
// starts a sequence on real time, and Reflesh puts the body back for reuse. Parts that are not set
// are skipped throughout.
void Bomb::OnCreate() {
  if (_bombLead) {
    _bombLeadStartY = _bombLead->GetTransform().LocalPosition().y;
    _leadSprite = _bombLead->GetComponent<SpriteRenderer>();
  }
  if (_bombFire) {
    _bombFireStartY = _bombFire->GetTransform().LocalPosition().y;
    _fireSprite = _bombFire->GetComponent<SpriteRenderer>();
  }
  if (_bombBody) {
    _defaultBombBodyScale = _bombBody->GetTransform().LocalScale();
    _defaultBomBodyLocalPos = _bombBody->GetTransform().LocalPosition();
    _bodySprite = _bombBody->GetComponent<SpriteRenderer>();
  }
  Object().SetActive(false);
}

void Bomb::Init() {
  if (_bombExplosion) _bombExplosion->Init(&Object());
}

void Bomb::InitToStartDecay(float duration) {
  _duration = duration;
  if (_bombLead) _bombLead->GetTransform().SetLocalPosition({0, _bombLeadStartY, 0});
  if (_bombFire) _bombFire->GetTransform().SetLocalPosition({0, _bombFireStartY, 0});
  if (_bombBody) _bombBody->GetTransform().SetLocalScale(_defaultBombBodyScale);
  _motionScaleBase = _defaultBombBodyScale;
  _cntr = 0;
  _scaleAnimationTimer = 0;
  // Each bomb takes three neighbouring orders, spark over body over fuse: -10, -11, -12, and the
  // next bomb starts at -13. Counting down from -10 reaches -1000, which is below -999 and goes
  // back to -10.
  if (_fireSprite) _fireSprite->sortingOrder = static_cast<int16_t>(s_highestSpriteOrder);
  if (_bodySprite) _bodySprite->sortingOrder = static_cast<int16_t>(s_highestSpriteOrder - 1);
  if (_leadSprite) _leadSprite->sortingOrder = static_cast<int16_t>(s_highestSpriteOrder - 2);
  s_highestSpriteOrder -= 3;
  if (s_highestSpriteOrder < kMinSpriteOrder + 1) s_highestSpriteOrder = kMaxSpriteOrder;
}

void Bomb::UpdateAnimation(float deltaTime, float addScaleSpeed) {
  _scaleAnimationTimer += _sinMotionSpeed * deltaTime;
  const float s = FloatMath::Sin(_scaleAnimationTimer * kDeg2Rad);
  _motionScaleBase = _motionScaleBase + Vec3{1, 1, 1} * (deltaTime * addScaleSpeed);
  const float g = std::min(_motionScaleBase.x, _scaleBaseMax);
  // Growth is kept apart from the pulse so the pulse does not add up. The cap holds for the base
  // only: at 2 the pulse of 1.12 still brings the body to 2.24.
  _motionScaleBase = {g, g, g};
  const float k = 1 + (_sinMotionScale - 1) * s;
  if (_bombBody) _bombBody->GetTransform().SetLocalScale({_motionScaleBase.x * k, _motionScaleBase.y * k, _motionScaleBase.z});
  _cntr += deltaTime;
  // With a 3 second decay the fuse drops in one step after 1.5 seconds, while the spark slides all
  // the way.
  if (_cntr > _duration * _rateToMoveLead && _bombLead) _bombLead->GetTransform().SetLocalPosition({0, _bombLeadEndY, 0});
  // A zero duration counts as finished, which also avoids dividing by zero.
  const float t = std::clamp(_duration > 0 ? _cntr / _duration : 1.f, 0.f, 1.f);
  if (_bombFire) _bombFire->GetTransform().SetLocalPosition({0, _bombFireStartY + (_bombFireEndY - _bombFireStartY) * t, 0});
}

void Bomb::UpdateShakeAnimation(float deltaTime) {
  _shakeCntr += deltaTime;
  if (!(_shakeCntr > _shakeInterval)) return;
  // Keeps the remainder: 0.25 at an interval of 0.1 gives one jump and leaves 0.05.
  _shakeCntr = std::fmod(_shakeCntr, _shakeInterval);
  const float a = static_cast<float>(Random::Range(-1, 2));
  const float b = static_cast<float>(Random::Range(-1, 2));
  // Measured from the resting place, so the jumps do not add up to a drift.
  if (_bombBody) _bombBody->GetTransform().SetLocalPosition(_defaultBomBodyLocalPos + Vec3{a, b, 0} * _shakeMagnitude);
}

void Bomb::Reflesh() {
  if (_bombBody) {
    _bombBody->GetTransform().SetLocalScale(_defaultBombBodyScale);
    _bombBody->GetTransform().SetLocalPosition(_defaultBomBodyLocalPos);
  }
  _cntr = 0;
  _scaleAnimationTimer = 0;
  if (_bombExplosion) _bombExplosion->Reflesh();
}

bool Bomb::Explode(bool randomDelay) {
  const float delay = randomDelay ? Random::Range(0.f, _ecplosionMaxRandomDelay) : 0.f;
  if (!Object().ActiveInHierarchy()) return false;
  StartSequence(ExplodeSequence(delay));
  return true;
}

Sequence Bomb::ExplodeSequence(float delay) {
  co_await WaitRealSeconds{delay};
  if (_bombExplosion) {
    _bombExplosion->GetTransform().SetRotationZ(Random::Range(0.f, 360.f));
    _bombExplosion->PlayAnim(0);
  }
  if (_cuePlayer) _cuePlayer->Play(CueSheet_0::SE_EXPLOSION);
  co_await WaitRealSeconds{_hideBombBodyTime};
  // Zero scale hides the bomb while its object stays active, roughly 0.5 seconds after Explode at
  // the latest with the default times.
  GetTransform().SetLocalScale({0, 0, 0});
}

Vec3 Bomb::BodyScale() const { return _bombBody ? _bombBody->GetTransform().LocalScale() : Vec3{}; }
int Bomb::FireOrder() const { return _fireSprite ? _fireSprite->sortingOrder : 0; }
int Bomb::BodyOrder() const { return _bodySprite ? _bodySprite->sortingOrder : 0; }
int Bomb::LeadOrder() const { return _leadSprite ? _leadSprite->sortingOrder : 0; }

}  // namespace rw
