// Flush item.
#include "game/enemies/PathItemFlush.h"

#include <cmath>

#include "audio/CuePlayer.h"
#include "game/controller/CueSheet_0.h"
#include "engine/FloatMath.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/controller/TagLookup.h"
#include "game/enemies/NicotineCleaner.h"
#include "game/enemies/PathEnemyFactory.h"
#include "game/player/PathPlayer.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/OuterWallCell.h"
#include "game/controller/GameClock.h"

namespace rw {

// Runs a pickup that drifts after its launch, glides to the first wall cell it meets and wobbles
// there until it is caught. Contacts move it from Normal to ToWall, the end of the glide moves it
// to OnWall, and Die puts it back to Normal for its next use. Catching it raises the controller's
// _isFlushing, which in turn holds the updates and contacts of the enemies here.
void PathItemFlush::Init(PathEnemyFactory& factory, Color /*stageColor*/) {
  if (!_hasFirstInited) {
    _hasFirstInited = true;
    // Taken once, before the wobble changes the scale, because the wobble and Die both work from
    // it.
    _defaultScale = GetTransform().LocalScale();
    _cueSource = &factory.GetCuePlayer();
  }
  if (const SUniqueGameController* game = SUniqueGameController::Instance()) _force = game->_enemyParam._speed;
  _player = TagLookup::FindWithTag<PathPlayer>("Player");
  _walls = TagLookup::FindWithTag<EntityPlacerBelongPath>("WallPlacer");
  _factory = &factory;
}

void PathItemFlush::Reflesh() {
  // Tweens are cancelled before Die, or a running glide would move the item away from the origin
  // again.
  OnHitFlushWater();
  Die();
}

void PathItemFlush::Drift() {
  // Movement is measured against a 0.04 s step: a fixedDeltaTime of 0.02 halves the distance per
  // call.
  const float k = _swimSpeed * _force * (Time::fixedDeltaTime / 0.04f);
  GetTransform().Translate({_swimVelocity.x * k, _swimVelocity.y * k, 0});
}

void PathItemFlush::UpdateManually() {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  // Returns before _isLaunch is read, so a launch raised during a hold stays pending.
  if ((game && game->_isFlushing) || GameClock::IsFrozen()) return;
  if (_isLaunch) {
    _isLaunch = false;
    _swimVelocity = _launchVelocity;
    _state = State::Normal;
    Drift();
    return;
  }
  switch (_state) {
    case State::Normal:
      Drift();
      break;
    // The tween moves the item in this state; drifting as well would fight it.
    case State::ToWall:
      break;
    case State::OnWall: {
      _timer += Time::deltaTime;
      const float w = _timer * _scaleSpeedBase * _randomParam.PathSpeedBase;
      // Sine and cosine are a quarter turn apart, so the item stretches in x and y by turns.
      // Working from _defaultScale keeps the wobble from adding up.
      GetTransform().SetLocalScale(_defaultScale + Vec3{FloatMath::Sin(w), FloatMath::Cos(w), 1} * _scaleMagnitude);
      break;
    }
  }
}

bool PathItemFlush::OnHitWithPlayer() {
  if (_cueSource) _cueSource->Play(CueSheet_0::SE_CLEAN);
  Die();
  if (_cueSource) _cueSource->Play(CueSheet_0::SE_WATERCLEANING);
  if (SUniqueGameController* game = SUniqueGameController::Instance()) game->_isFlushing = true;
  return true;
}

void PathItemFlush::Die() {
  _state = State::Normal;
  Object().SetActive(false);
  GetTransform().SetPosition({});
  GetTransform().SetLocalScale(_defaultScale);
  _swimVelocity = {};
}

void PathItemFlush::OnHitFlushWater() {
  _state = State::Normal;
  _toWall.Cancel();
  TweenService& tweens = GetWorld().Tweens();
  if (_enterTween && tweens.IsRunning(_enterTween)) tweens.Cancel(_enterTween);
}

void PathItemFlush::OnContactBegin(rw::SceneObject& other) {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  if (game && game->_isFlushing) return;
  if (other.Layer() == "Cleaner") {
    if (_player && _player->Cleaner()) _player->Cleaner()->OnClean(this);
    return;
  }
  OuterWallCell* cell = _walls ? _walls->GetWall(other) : nullptr;
  // A second cell touched during the glide does not restart it.
  if (!cell || _state != State::Normal) return;
  _state = State::ToWall;
  _toWall.Start(*this, cell->SpritePos(), _toWallTime, [this] {
    // If the item was reset to Normal during the glide, a late arrival must not put it on the
    // wall.
    if (_state == State::ToWall) _state = State::OnWall;
  });
}

}  // namespace rw
