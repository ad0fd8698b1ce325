// What the three viruses share: pulsing and spinning on the paths, the launch puff, swimming,
// the catch and its fling-off, the wall splash, and the routing of their contacts.
#pragma once

#include <functional>

#include "engine/Handle.h"
#include "engine/Component.h"
#include "game/enemies/IPathEnemy.h"
#include "game/world/IFlushWaterTarget.h"
#include "game/world/UpdateFliped.h"

namespace rw {

class CuePlayer;
class EntityPlacerBelongPath;
class HitWallSplash;
class OuterWallCell;
class PathPlayer;
class SpriteAnimationEffect;
class SpriteFrameAnimator;

class PathVirus : public Component, public IPathEnemy, public IFlushWaterTarget {
 public:
  enum class State { OnEnterPath = 0, OnBranchPath = 1, Normal = 2, IsAbsorbed = 3, ToWall = 4, OnWall = 5 };
  using EffectTemplate = std::function<SpriteAnimationEffect&(World&, Transform* parent)>;
  using SplashTemplate = std::function<HitWallSplash&(World&, Transform* parent)>;

  // Scene data.
  EffectTemplate _startParticlePrefab;
  SplashTemplate _walllImpactSplachPrefab;
  SpriteFrameAnimator* _spriteAnimator = nullptr;
  const char* moveClip = "RedVirus_Move";
  const char* waitClip = "RedVirus_Wait";
  float _rotSpeedBase = 1;
  float _scaleSpeedBase = 1;
  float _scaleMagnitude = 0.1f;
  float _swimSpeed = 0.1f;

  void Init(PathEnemyFactory& factory, Color stageColor) override;
  void Reflesh() override;
  void OnFinishEnterPath() override { _state = State::OnBranchPath; }
  rw::SceneObject& SceneObject() const override { return Object(); }
  Transform& FlushPlacement() override;
  void Die() override;
  // Stops the launch and the factory's path tween.
  void OnHitFlushWater() override;

  State GetState() const { return _state; }
  void SetState(State s) { _state = s; }
  bool HasDecayed() const { return _hasDecayed; }
  void SetHasDecayed(bool v) { _hasDecayed = v; }
  Vec3 DefaultScale() const { return _defaultScale; }
  // Starts swimming along `velocity` with the puff, the move clip and the voice cue.
  void Swim(Vec3 velocity, int voiceCue);

 protected:
  void OnContactBegin(rw::SceneObject& other) override;
  // A wall cell was met (not while flushing): a swimming virus starts its decay, once per launch,
  // and ends at its next update.
  virtual void OnHitWall(OuterWallCell& cell);
  // First Init only, after the shared parts are made.
  virtual void OnFirstInit() {}
  virtual void OnInit() {}

  bool IsHeld() const;
  // The path, swim and catch steps every kind runs by state.
  void StepPathStates();
  void Pulse();
  void SwimMove();
  void PlayPuff();
  void CrossFade(const char* clip);
  // Scale, state, wait clip and the catch cues.
  void Absorb();
  // Splash at the cell, turned away from it, and the wall-impact cue on the cell's player.
  void SplashAt(OuterWallCell& cell);

  PathEnemyFactory* _factory = nullptr;
  CuePlayer* _cueSource = nullptr;
  // In the play scene, which this pooled enemy outlives with its factory: checked handles.
  Handle<PathPlayer> _player;
  Handle<EntityPlacerBelongPath> _walls;
  SpriteAnimationEffect* _startParticle = nullptr;
  HitWallSplash* _walllImpactSplach = nullptr;
  UpdateFliped _updateOnHitPlayer;
  State _state = State::OnEnterPath;
  Vec3 _defaultScale{1, 1, 1};
  Vec3 _swimVelocity;
  float _force = 2;
  float _decayTime = 7;
  float _timer = 0;
  bool _isLaunch = false;
  bool _isHittedWithWall = false;
  bool _hasDecayed = false;
  bool _hasFirstInited = false;
};

}  // namespace rw
