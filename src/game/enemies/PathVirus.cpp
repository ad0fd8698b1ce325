// Shared virus behaviour.
#include "game/enemies/PathVirus.h"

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
#include "game/world/HitWallSplash.h"
#include "game/world/OuterWallCell.h"
#include "game/world/SpriteAnimationEffect.h"
#include "game/world/SpriteFrameAnimator.h"
#include "game/controller/GameClock.h"

namespace rw {

// Carries a virus through one life and back to its pool. Init binds it to the factory, the player
// and the walls. On the paths StepPathStates just pulses and spins it, while Swim sets the
// velocity that the Normal state then applies at each step. A wall hit or a catch ends in Die,
// which restores the state for the next entry. Kinds add their own parts through OnFirstInit,
// OnInit and OnHitWall.
Transform& IPathEnemy::Placement() const { return SceneObject().GetTransform(); }

void PathVirus::Init(PathEnemyFactory& factory, Color stageColor) {
  // The pooled object gets Init more than once, so its effects are made here a single time.
  // _factory is set before OnFirstInit because the yellow virus parents its bullets to it.
  if (!_hasFirstInited) {
    _hasFirstInited = true;
    _factory = &factory;
    _defaultScale = GetTransform().LocalScale();
    // The splash hangs on the factory, so it can go on playing when the virus is switched off at
    // its next step. The launch puff below hangs on the virus itself.
    if (_walllImpactSplachPrefab) _walllImpactSplach = &_walllImpactSplachPrefab(GetWorld(), &factory.GetTransform());
    if (_startParticlePrefab) _startParticle = &_startParticlePrefab(GetWorld(), &GetTransform());
    OnFirstInit();
  }
  _factory = &factory;
  _cueSource = &factory.GetCuePlayer();
  if (const SUniqueGameController* game = SUniqueGameController::Instance()) {
    _force = game->_enemyParam._speed;
    _decayTime = game->_enemyParam._decayTime;
  }
  _player = TagLookup::FindWithTag<PathPlayer>("Player");
  _walls = TagLookup::FindWithTag<EntityPlacerBelongPath>("WallPlacer");
  if (_walllImpactSplach) _walllImpactSplach->SetSplashSpriteColor(stageColor);
  _updateOnHitPlayer.Init(&Object(), _player ? &_player->GetTransform() : nullptr);
  if (_startParticle) _startParticle->Init(&Object());
  // Runs last, so a kind can rely on the values and handles set above.
  OnInit();
}

void PathVirus::Reflesh() {
  if (_walllImpactSplach) _walllImpactSplach->Hide();
  if (_startParticle) _startParticle->OnAnimEnd();
  // A virtual call: the red virus also stops its split here, before Die switches the object off.
  OnHitFlushWater();
  Die();
}

Transform& PathVirus::FlushPlacement() { return GetTransform(); }

void PathVirus::Die() {
  GetTransform().SetLocalScale(_defaultScale);
  Object().SetActive(false);
  GetTransform().SetPosition({});
  // _hasDecayed is not cleared with the rest; that is done at the next launch.
  _isHittedWithWall = false;
  _state = State::OnEnterPath;
  _timer = 0;
}

void PathVirus::OnHitFlushWater() {
  // Drops a launch that was raised but not yet acted on, which would otherwise go off at a later
  // update.
  _isLaunch = false;
  TweenService& tweens = GetWorld().Tweens();
  // _enterTween is not reset here, so it may name a tween that has already ended.
  if (_enterTween && tweens.IsRunning(_enterTween)) tweens.Cancel(_enterTween);
}

bool PathVirus::IsHeld() const {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  return (game && game->_isFlushing) || GameClock::IsFrozen();
}

void PathVirus::Pulse() {
  _timer += Time::deltaTime;
  // With the default magnitude the scale swings 0.1 to either side of _defaultScale. It is worked
  // out afresh from there, so no error builds up.
  const float s = FloatMath::Sin(_timer * _scaleSpeedBase * _randomParam.PathSpeedBase) * _scaleMagnitude;
  GetTransform().SetLocalScale(_defaultScale + Vec3{s, s, s});
}

void PathVirus::SwimMove() {
  // With the defaults 0.1 and 2 and a fixedDeltaTime of 0.02, k is 0.1 * 2 * 0.5 = 0.1 of the
  // velocity per call.
  const float k = _swimSpeed * _force * (Time::fixedDeltaTime / 0.04f);
  GetTransform().Translate({_swimVelocity.x * k, _swimVelocity.y * k, 0});
}

void PathVirus::StepPathStates() {
  switch (_state) {
    case State::OnEnterPath:
      Pulse();
      break;
    case State::OnBranchPath: {
      Pulse();
      const float turn = Time::deltaTime * _rotSpeedBase * _randomParam.PathSpeedBase;
      // The branch taken sets the direction of the spin: positive on the left path, negative on
      // the right.
      GetTransform().SetRotationZ(GetTransform().RotationZ() + (_isLeftPath ? turn : -turn));
      break;
    }
    case State::Normal:
      // The contact only raised the flag; the object is switched off here, in the update, and not
      // inside the contact callback.
      if (_isHittedWithWall) {
        Die();
      } else {
        SwimMove();
      }
      break;
    case State::IsAbsorbed:
      // Die waits until the fling reports that it has ended.
      if (_updateOnHitPlayer.Update(Time::deltaTime)) Die();
      break;
    default:
      break;
  }
}

void PathVirus::PlayPuff() {
  if (!_startParticle) return;
  _startParticle->Init(&Object());
  _startParticle->GetTransform().SetLocalPosition({});
  _startParticle->PlayAnim(0);
}

void PathVirus::CrossFade(const char* clip) {
  // This compares pointers, not text, so pass moveClip itself to get the shorter fade.
  if (_spriteAnimator) _spriteAnimator->Play(clip, clip == moveClip ? 0.12f : 0.2f, true);
}

void PathVirus::Swim(Vec3 velocity, int voiceCue) {
  PlayPuff();
  CrossFade(moveClip);
  GetTransform().SetRotationZ(FloatMath::Atan2(velocity.y, velocity.x) * kRad2Deg - 90);
  if (_cueSource) _cueSource->Play(voiceCue);
  _swimVelocity = velocity;
}

void PathVirus::Absorb() {
  // A pulse may have left the scale off its default, and no later step in this state corrects it.
  GetTransform().SetLocalScale(_defaultScale);
  _state = State::IsAbsorbed;
  CrossFade(waitClip);
  if (_cueSource) {
    _cueSource->Play(CueSheet_0::SE_CLEAN);
    _cueSource->Play(CueSheet_0::SE_ENEMYDEATH);
  }
}

void PathVirus::SplashAt(OuterWallCell& cell) {
  if (_walllImpactSplach) {
    _walllImpactSplach->GetTransform().SetPosition(cell.GetTransform().Position());
    _walllImpactSplach->GetTransform().SetRotationZ(cell.GetTransform().RotationZ() + 180);
    _walllImpactSplach->Play();
  }
  if (CuePlayer* cue = cell.GetCuePlayer()) cue->Play(CueSheet_0::SE_ENEMYCOLLIDINGWITHWALL);
}

void PathVirus::OnHitWall(OuterWallCell& cell) {
  // Two cells can be touched before the next step; the flag raised by the first keeps the second
  // from decaying too.
  if (_hasDecayed || _state != State::Normal) return;
  _hasDecayed = true;
  cell.StartDecay(_decayTime);
  SplashAt(cell);
  _isHittedWithWall = true;
}

void PathVirus::OnContactBegin(rw::SceneObject& other) {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  if (game && game->_isFlushing) return;
  // Tested first and left with a return, so a cleaner contact never reaches the wall lookup.
  if (other.Layer() == "Cleaner") {
    if (_player && _player->Cleaner()) _player->Cleaner()->OnClean(this);
    return;
  }
  if (other.Layer() == "Wall" && _walls)
    if (OuterWallCell* cell = _walls->GetWall(other)) OnHitWall(*cell);
}

}  // namespace rw
