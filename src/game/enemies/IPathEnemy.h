// The interface of every virus and of the flush item as the factory, the cleaner and the level
// see them, with the plain launch values the factory writes at each emission.
#pragma once

#include "engine/TweenService.h"
#include "engine/Vector.h"
#include "game/controller/SUniqueGameController.h"

namespace rw {

class PathEnemyFactory;
class SceneObject;
class Transform;

// One emission's launch point and speeds.
struct PathEnmeyRandomParam {
  Vec3 DstLaunchPos;
  float PathSpeedCoefficient = 1;
  float PathSpeedBase = 1;
};

class IPathEnemy {
 public:
  using Enemy = SUniqueGameController::Enemy;
  virtual ~IPathEnemy() = default;
  virtual void Init(PathEnemyFactory& factory, Color stageColor) = 0;
  virtual void Reflesh() = 0;
  virtual void UpdateManually() = 0;
  virtual void LaunchFromPath() = 0;
  virtual bool OnHitWithPlayer() = 0;
  virtual float Score() const = 0;
  virtual void OnFinishEnterPath() = 0;
  virtual Enemy EnemyType() const = 0;
  virtual rw::SceneObject& SceneObject() const = 0;
  Transform& Placement() const;

  Vec3 LaunchVelocity() const { return _launchVelocity; }
  void SetLaunchVelocity(Vec3 v) { _launchVelocity = v; }
  bool IsLeftPath() const { return _isLeftPath; }
  void SetIsLeftPath(bool left) { _isLeftPath = left; }
  PathEnmeyRandomParam RandomParam() const { return _randomParam; }
  void SetRandomParam(PathEnmeyRandomParam p) { _randomParam = p; }
  TweenService::Id EnterTween() const { return _enterTween; }
  void SetEnterTween(TweenService::Id id) { _enterTween = id; }

 protected:
  Vec3 _launchVelocity;
  bool _isLeftPath = false;
  PathEnmeyRandomParam _randomParam;
  TweenService::Id _enterTween = TweenService::kNone;
};

}  // namespace rw
