// The red virus: swims at the ring and starts the decay of the cell it strikes; from split
// level 1 upwards it first shrinks away and comes back as several smaller copies.
#pragma once

#include "game/enemies/PathVirus.h"

namespace rw {

class PathEnemyRed : public PathVirus {
 public:
  void UpdateManually() override;
  void LaunchFromPath() override;
  bool OnHitWithPlayer() override;
  float Score() const override;
  Enemy EnemyType() const override { return Enemy::Red; }
  void OnHitFlushWater() override;
  void Die() override;
  int Level() const { return _level; }
  void SetLevel(int level) { _level = level; }

 protected:
  void OnInit() override;

 private:
  Sequence Split();
  int _level = 0;
  SequenceId _split = 0;
};

}  // namespace rw
