// The yellow virus: travels and strikes the ring like the red one, but at its launch it fires a
// fan of bullets around itself, more of them forward than backward.
#pragma once

#include <array>
#include <functional>

#include "game/enemies/PathVirus.h"

namespace rw {

class PathEnemyBullet;

class PathEnemyYellow : public PathVirus {
 public:
  static constexpr int kReserveBulletNums = 8;
  using BulletTemplate = std::function<PathEnemyBullet&(World&, Transform* parent)>;
  BulletTemplate _bulletPrefab;

  PathEnemyYellow() { _swimSpeed = 0.05f; }
  void UpdateManually() override;
  void LaunchFromPath() override;
  bool OnHitWithPlayer() override;
  float Score() const override;
  Enemy EnemyType() const override { return Enemy::Yellow; }
  void Reflesh() override;
  int ShootBulletNums() const { return _shootBulletNums; }
  void SetShootBulletNums(int n) { _shootBulletNums = n; }
  const std::array<PathEnemyBullet*, kReserveBulletNums>& Bullets() const { return _bullets; }
  // Angle of fan entry i of n relative to the launch direction, degrees.
  static float FanAngle(int i, int n);

 protected:
  void OnFirstInit() override;
  void OnInit() override;

 private:
  void Launch();
  std::array<PathEnemyBullet*, kReserveBulletNums> _bullets{};
  int _bulletCount = 0;
  int _shootBulletNums = 5;
  float _bulletForce = 1;
};

}  // namespace rw
