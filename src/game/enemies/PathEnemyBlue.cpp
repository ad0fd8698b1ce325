// Blue virus.
#include "game/enemies/PathEnemyBlue.h"

#include <cmath>

#include "audio/CuePlayer.h"
#include "game/controller/CueSheet_0.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/enemies/PathEnemyFactory.h"
#include "game/world/EnemyImpactWallEffect.h"
#include "game/world/OuterWallCell.h"
#include "render/SpriteRenderer.h"

namespace rw {

// The ring is made once per virus and stays hidden until needed. Without a template the pointer
// stays null, which is why later uses test it.
void PathEnemyBlue::OnFirstInit() {
  if (!_wallImpactEffectPrefab) return;
  _wallImpactEffect = &_wallImpactEffectPrefab(GetWorld(), &GetTransform());
  if (SpriteRenderer* r = _wallImpactEffect->Renderer()) r->color = _wallImpactEffectColor;
  _wallImpactEffect->Hide();
}

// This only raises a flag. The swim starts in the next UpdateManually in which the virus is not
// held.
void PathEnemyBlue::LaunchFromPath() {
  _isLaunch = true;
  _state = State::Normal;
  GetTransform().SetLocalScale(_defaultScale);
}

void PathEnemyBlue::UpdateManually() {
  if (IsHeld()) return;
  if (_isLaunch) {
    _isLaunch = false;
    // Clearing this lets the virus settle on a wall again, once per launch.
    _hasDecayed = false;
    Swim(_launchVelocity, CueSheet_0::SE_ENEMYVOICE03);
  }
  // Returning early skips the path states, so the virus sits still. The first ring comes after one
  // full interval on the wall, not at the moment of landing.
  if (_state == State::OnWall) {
    _effectCntr += Time::deltaTime;
    if (_effectCntr >= _effectInterval) {
      _effectCntr = 0;
      if (_wallImpactEffect) _wallImpactEffect->StartEffect();
    }
    return;
  }
  StepPathStates();
}

// This acts only in OnWall, so callers must run it before they change _state, or the factory's
// quick-pace count is not lowered.
void PathEnemyBlue::LeaveWall() {
  if (_state == State::OnWall && _factory) --_factory->_speedUpEnemyCntr;
}

// The virus can be caught while swimming, gliding to the wall or sitting on it. In other states
// the false result makes the cleaner give no score.
bool PathEnemyBlue::OnHitWithPlayer() {
  if (_state != State::Normal && _state != State::ToWall && _state != State::OnWall) return false;
  LeaveWall();
  Absorb();
  return true;
}

float PathEnemyBlue::Score() const {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  return game ? game->GameDataExcelData().BlueVirusScore : 0;
}

// The quick-pace count is not touched here, since the factory zeroes it after refreshing all its
// enemies.
void PathEnemyBlue::Reflesh() {
  if (_wallImpactEffect) _wallImpactEffect->Hide();
  PathVirus::Reflesh();
}

void PathEnemyBlue::Die() {
  LeaveWall();
  PathVirus::Die();
}

// The count is settled while the state still says OnWall. Leaving ToWall and cancelling the glide
// then keep the tween from pulling the virus out of the water's drag.
void PathEnemyBlue::OnHitFlushWater() {
  LeaveWall();
  _state = State::OnEnterPath;
  _toWall.Cancel();
  PathVirus::OnHitFlushWater();
}

void PathEnemyBlue::OnHitWall(OuterWallCell& cell) {
  if (_state != State::Normal || _hasDecayed) return;
  _hasDecayed = true;
  const Vec3 wallPos = cell.SpritePos();
  if (_wallImpactEffect) _wallImpactEffect->GetTransform().SetPosition(wallPos);
  _state = State::ToWall;
  GetTransform().SetRotationZ(0);
  CrossFade(waitClip);
  if (_cueSource) _cueSource->Play(CueSheet_0::SE_ENEMYVOICE04);
  // The virus may be caught or flushed during the glide, so the end callback checks the state
  // again before it sits down and raises the factory's count.
  _toWall.Start(*this, wallPos, _toWallTime, [this] {
    if (_state != State::ToWall) return;
    _effectCntr = 0;
    const SUniqueGameController* game = SUniqueGameController::Instance();
    if (game && game->_enemyParam._isValidToCallFellow && _factory) ++_factory->_speedUpEnemyCntr;
    _state = State::OnWall;
  });
}

}  // namespace rw
