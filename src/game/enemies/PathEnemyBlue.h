// The blue virus: settles on the wall cell it reaches instead of damaging it, sends out an impact
// ring while it sits there, and calls its fellows: the factory goes to quick pace meanwhile.
#pragma once

#include <functional>

#include "game/enemies/PathVirus.h"
#include "game/enemies/ToWallTween.h"

namespace rw {

class EnemyImpactWallEffect;

class PathEnemyBlue : public PathVirus {
 public:
  using RingTemplate = std::function<EnemyImpactWallEffect&(World&, Transform* parent)>;
  RingTemplate _wallImpactEffectPrefab;
  Color _wallImpactEffectColor{0.36f, 0.49f, 1, 0.8f};
  float _toWallTime = 0.5f;
  float _effectInterval = 0.6f;

  PathEnemyBlue() { _swimSpeed = 0.05f; }
  void UpdateManually() override;
  void LaunchFromPath() override;
  bool OnHitWithPlayer() override;
  float Score() const override;
  Enemy EnemyType() const override { return Enemy::Blue; }
  void Reflesh() override;
  void Die() override;
  void OnHitFlushWater() override;

 protected:
  void OnFirstInit() override;
  void OnHitWall(OuterWallCell& cell) override;

 private:
  void LeaveWall();
  EnemyImpactWallEffect* _wallImpactEffect = nullptr;
  float _effectCntr = 0;
  ToWallTween _toWall;
};

}  // namespace rw
