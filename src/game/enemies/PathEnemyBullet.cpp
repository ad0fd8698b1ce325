// Bullet flight, blink, life and contacts.
#include "game/enemies/PathEnemyBullet.h"

#include <cmath>

#include "engine/FloatMath.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/TagLookup.h"
#include "game/player/PathPlayer.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/SpriteAnimationEffect.h"
#include "render/SpriteRenderer.h"

namespace rw {

void PathEnemyBullet::OnCreate() {
  if (_spriteRenderer) _defaultColor = _spriteRenderer->color;
}

// The runner and the walls are found by tag at each call, so calling this again renews both
// handles.
void PathEnemyBullet::Init() {
  _player = TagLookup::FindWithTag<PathPlayer>("Player");
  _walls = TagLookup::FindWithTag<EntityPlacerBelongPath>("WallPlacer");
  if (_smokeEffect) _smokeEffect->Init(&Object());
}

void PathEnemyBullet::OnLaunch() {
  _hasLaunched = true;
  _lifeTimer = 0;
}

// Atan2 measures from the x axis, and the added 90 makes the sprite's down side lead. A velocity
// of (0, -1) gives -90 + 90 = 0, so the unrotated sprite flies downwards.
void PathEnemyBullet::Launch(Vec3 position, Vec3 velocity) {
  Object().SetActive(true);
  if (_spriteRenderer) _spriteRenderer->SetEnabled(true);
  GetTransform().SetPosition(position);
  _moveVelocity = velocity;
  GetTransform().SetRotationZ(FloatMath::Atan2(velocity.y, velocity.x) * kRad2Deg + 90);
  OnLaunch();
}

// The blink timer runs whether or not the bullet is launched, and the flag remembers which of the
// two colours is showing.
void PathEnemyBullet::UpdateManually() {
  _blinkTimer += Time::deltaTime;
  if (_canBlink && _blinkTimer > _blinkIntervalTime && _spriteRenderer) {
    _blinkTimer = 0;
    _spriteRenderer->color = _isDefaultColor ? _blinkColor : _defaultColor;
    _isDefaultColor = !_isDefaultColor;
  }
  // The step uses the fixed time step, so each call moves the bullet equally far whatever the
  // frame length. Blink and life count frame time instead.
  GetTransform().Translate(_moveVelocity * Time::fixedDeltaTime);
  // Life counts only after a launch, and OnLaunch restarts it, so a reused bullet gets its full
  // time.
  if (_hasLaunched) {
    _lifeTimer += Time::deltaTime;
    if (_lifeTimer >= _lifeTimerMax) Die();
  }
}

// The object and the renderer are both switched off, and Launch switches both on again.
void PathEnemyBullet::Die() {
  Object().SetActive(false);
  if (_spriteRenderer) _spriteRenderer->SetEnabled(false);
  _hasLaunched = false;
}

void PathEnemyBullet::Reflesh() {
  if (_smokeEffect) _smokeEffect->OnAnimEnd();
  Object().SetActive(false);
}

Transform& PathEnemyBullet::FlushPlacement() { return GetTransform(); }

// Contacts are ignored during a flush, so a bullet dragged by the water neither bursts on walls
// nor hurts the runner.
void PathEnemyBullet::OnContactBegin(SceneObject& other) {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  if (game && game->_isFlushing) return;
  if (other.Layer() == "Wall") {
    if (_smokeEffect) {
      _smokeEffect->PlayAnim(0);
      const float r = GetTransform().RotationZ() * kDeg2Rad;
      // This is the bullet's up direction, (0, 1) turned by its rotation. Since the down side
      // leads, a positive offset puts the smoke behind the bullet: flying down at rotation 0, it
      // appears 0.2 higher.
      const Vec3 up{-FloatMath::Sin(r), FloatMath::Cos(r), 0};
      _smokeEffect->GetTransform().SetPosition(GetTransform().Position() + up * _smokePosYOffset);
      _smokeEffect->GetTransform().SetRotationZ(GetTransform().RotationZ());
    }
    Die();
  } else if (other.Layer() == "Player" && _player) {
    // The bullet is not ended in this branch, so it can go on to meet other things.
    if (game && game->_enemyParam._isBulletHitGameOver) {
      _player->Dead();
    } else {
      _player->BeInfection();
    }
  }
}

}  // namespace rw
