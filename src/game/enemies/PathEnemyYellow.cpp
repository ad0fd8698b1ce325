// Yellow virus and its bullet fan.
#include "game/enemies/PathEnemyYellow.h"

#include <cmath>

#include "audio/CuePlayer.h"
#include "game/controller/CueSheet_0.h"
#include "engine/FloatMath.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/enemies/PathEnemyBullet.h"
#include "game/enemies/PathEnemyFactory.h"
#include "game/controller/SceneHandoff.h"
#include "game/world/OuterWallCell.h"

namespace rw {

namespace {
// Runs a virus that fires a ring of pooled bullets as it launches. The number wanted is the
// controller's base plus the level of the current row, or 5 without a controller. The bullets are
// made once in OnFirstInit, put back to rest by OnInit, and picked by Launch from those not in
// flight. UpdateManually steps the virus and its bullets together.
int ShootNumsNow() {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  if (!game) return 5;
  int level = 0;
  if (SceneHandoff::IsChallenge()) {
    if (const auto* row = game->ToChallengeModeData(game->_challengeCycle)) level = row->YellowLevel;
  } else if (const auto* row = game->ToStageData(game->_playStageIdx)) {
    level = row->YellowLevel;
  }
  return game->_enemyParam._reserveBulletNums + level;
}
}  // namespace

// Entries up to n / 2 spread over the front half, the rest over the back. For n = 5 the front step
// is 180 / 4 = 45, giving -45, 0 and 45, and the back step is 60, giving 150 and 210. A single
// bullet goes straight ahead at 0.
float PathEnemyYellow::FanAngle(int i, int n) {
  const int h = n / 2;
  const int k = n - h - 1;
  if (i <= h) return (180.f / static_cast<float>(h + 2)) * static_cast<float>(i + 1) - 90.f;
  return (180.f / static_cast<float>(k + 1)) * static_cast<float>(i - h) + 90.f;
}

void PathEnemyYellow::OnFirstInit() {
  // On this exit _bulletCount stays 0, so the loops over the bullets do nothing.
  if (!_bulletPrefab || !_factory) return;
  // Parented to the factory and not to this virus, whose own scale and rotation change.
  for (PathEnemyBullet*& b : _bullets) b = &_bulletPrefab(GetWorld(), &_factory->GetTransform());
  _bulletCount = kReserveBulletNums;
}

void PathEnemyYellow::OnInit() {
  if (const SUniqueGameController* game = SUniqueGameController::Instance()) _bulletForce = game->_enemyParam._bulletSpeed;
  _shootBulletNums = ShootNumsNow();
  for (int i = 0; i < _bulletCount; ++i) {
    _bullets[i]->Init();
    _bullets[i]->Object().SetActive(false);
  }
}

void PathEnemyYellow::LaunchFromPath() {
  _isLaunch = true;
  _state = State::Normal;
  GetTransform().SetLocalScale(_defaultScale);
  GetTransform().SetLocalEulerAngles({});
  if (SceneHandoff::IsChallenge()) _shootBulletNums = ShootNumsNow();
}

void PathEnemyYellow::UpdateManually() {
  if (IsHeld()) return;
  if (_isLaunch) {
    _isLaunch = false;
    Launch();
  }
  // The bullets are stepped even when the virus is inactive, so a fan can outlast the virus that
  // fired it.
  if (Object().ActiveSelf()) StepPathStates();
  for (int i = 0; i < _bulletCount; ++i)
    if (_bullets[i]->Object().ActiveSelf()) _bullets[i]->UpdateManually();
}

void PathEnemyYellow::Launch() {
  _hasDecayed = false;
  PlayPuff();
  const Vec3 d = _launchVelocity;
  CrossFade(moveClip);
  // The 90 is taken off because the sprite faces up at rotation 0: a launch along (0, 1) has angle
  // 90 and needs no turn.
  GetTransform().SetRotationZ(FloatMath::Atan2(d.y, d.x) * kRad2Deg - 90);
  _swimVelocity = d;
  std::array<PathEnemyBullet*, kReserveBulletNums> picked{};
  int n = 0;
  // Bounded by _bulletCount as well, so picked cannot overflow: a wish for 9 gets 8 at the most.
  // The fan is then spaced for the n found, not for the number wanted.
  for (int i = 0; i < _bulletCount && n < _shootBulletNums; ++i)
    if (!_bullets[i]->Object().ActiveSelf()) picked[n++] = _bullets[i];
  // The swim is already set, so without free bullets the virus still leaves, but silently.
  if (n == 0) return;
  for (int i = 0; i < n; ++i) {
    float s, c;
    FloatMath::SinCos(FanAngle(i, n) * kDeg2Rad, s, c);
    const Vec3 v = Vec3{d.x * c - d.y * s, d.x * s + d.y * c, 0} * _bulletForce;
    picked[i]->Launch(GetTransform().Position(), v);
  }
  if (_cueSource) {
    _cueSource->Play(CueSheet_0::SE_ENEMYSHOT);
    _cueSource->Play(CueSheet_0::SE_ENEMYVOICE02);
  }
}

bool PathEnemyYellow::OnHitWithPlayer() {
  if (_state != State::Normal) return false;
  Absorb();
  return true;
}

float PathEnemyYellow::Score() const {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  return game ? game->GameDataExcelData().YellowVirusScore : 0;
}

void PathEnemyYellow::Reflesh() {
  for (int i = 0; i < _bulletCount; ++i) _bullets[i]->Reflesh();
  PathVirus::Reflesh();
}



}  // namespace rw
