// The flush item: comes in like a virus, drifts to the ring, glides onto a cell and wobbles there;
// caught anywhere on its way it vanishes and starts the flush.
#pragma once

#include "engine/Handle.h"
#include "engine/Component.h"
#include "game/enemies/IPathEnemy.h"
#include "game/enemies/ToWallTween.h"
#include "game/world/IFlushWaterTarget.h"

namespace rw {

class CuePlayer;
class EntityPlacerBelongPath;
class PathPlayer;

class PathItemFlush : public Component, public IPathEnemy, public IFlushWaterTarget {
 public:
  enum class State { Normal = 0, ToWall = 1, OnWall = 2 };
  float _toWallTime = 0.5f;
  float _scaleSpeedBase = 1;
  float _scaleMagnitude = 0.1f;
  float _swimSpeed = 0.05f;

  void Init(PathEnemyFactory& factory, Color stageColor) override;
  void Reflesh() override;
  void UpdateManually() override;
  void LaunchFromPath() override { _isLaunch = true; }
  bool OnHitWithPlayer() override;
  float Score() const override { return 0; }
  void OnFinishEnterPath() override {}
  Enemy EnemyType() const override { return Enemy::Item_Flush; }
  rw::SceneObject& SceneObject() const override { return Object(); }
  void Die() override;
  void OnHitFlushWater() override;
  Transform& FlushPlacement() override { return GetTransform(); }
  State GetState() const { return _state; }

 protected:
  void OnContactBegin(rw::SceneObject& other) override;

 private:
  void Drift();
  CuePlayer* _cueSource = nullptr;
  PathEnemyFactory* _factory = nullptr;
  // In the play scene, which this pooled enemy outlives with its factory: checked handles.
  Handle<PathPlayer> _player;
  Handle<EntityPlacerBelongPath> _walls;
  Vec3 _defaultScale{1, 1, 1};
  State _state = State::Normal;
  ToWallTween _toWall;
  float _force = 2;
  bool _isLaunch = false;
  float _timer = 0;
  bool _hasFirstInited = false;
  Vec3 _swimVelocity;
};

}  // namespace rw
