// The enemy factory: fixed pools of every virus kind and the flush item, the emission state
// machine (groups, pauses, quick pace while blue viruses call), the pre-drawn tables of a level,
// the entry and branch tweens to the launch point, and the per-frame step of every member.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "audio/CuePlayer.h"
#include "engine/Curve.h"
#include "game/controller/GameTables.h"
#include "game/controller/SceneSingleton.h"
#include "game/enemies/IPathEnemy.h"
#include "game/world/ScenePath.h"

namespace rw {

// Declares an emitter that hands out pooled enemies through the IPathEnemy interface and steps
// them once per update. OnUpdate calls Step, which works on the shared _state, timer and member
// lists. An enemy that has finished its entry path comes back through OnFinishEnterPath, and one
// that has finished its last path through OnFinishFinalPath, which launches it. The read accessors
// expose the drawn tables and lists by const reference, so callers see the live data and not a
// copy.
class PathEnemyFactory : public SceneSingleton<PathEnemyFactory> {
 public:
  enum class State { Wait = 0, GenerateEnemy = 1, NotGenerate = 2 };
  using Enemy = SUniqueGameController::Enemy;
  using Template = std::function<IPathEnemy&(World&, Transform* parent)>;
  // One length for the drawn tables of type, side, speed coefficient, velocity and launch
  // position, so an index valid in one is valid in the others.
  static constexpr int kRandomValueNum = 300;
  static constexpr int kKinds = SUniqueGameController::kEnemyKinds;

  // Scene data.
  int _reservedEnemyNums = 30;
  int _speedUpEnemyCntr = 0;
  bool _notPlay = false;
  std::array<Template, kKinds> prefabs;  // red, yellow, blue, flush item
  ScenePath _enterPath, _leftPath, _rightPath;
  float _quickPathSpeedRate = 1.8f;
  float _quickWaitTimeToCreate = 0.7f;
  float _enemyRandomRadius = 0.8f;
  Curve _enterPathCurve{{0, 0}, {1, 1}};
  Curve _branchPathCurve{{0, 0}, {1, 1}};
  float _speedToTime = 10;

  void Init(Color stageColor);
  // Changes the state and nothing else: enemies already out, the timer and the group count are
  // left as they are.
  void StopGenerate() { _state = State::NotGenerate; }
  // Goes back in through Wait, not GenerateEnemy, and does not reset _createTimer here.
  void StartGenerate() { _state = State::Wait; }
  void RenewalCycleNum(int challengeCycle);
  void Refleash();
  // Callers must be ready for null: the red virus stops making copies when it gets none.
  IPathEnemy* GetEnemy(Enemy type);
  void OnFinishEnterPath(IPathEnemy& enemy);
  // The call is virtual, so each kind decides what a launch means. The kinds that split or shoot
  // raise a flag here and act on it in their next UpdateManually.
  void OnFinishFinalPath(IPathEnemy& enemy) { enemy.LaunchFromPath(); }
  Enemy RandomEnemyType();
  float GetPathSpeed() const;
  float GetBaseCreateSecond() const;
  float GetWaitTimeToCreate() const;
  // Runs the emission state machine, then every member's step.
  void Step();

  const std::vector<IPathEnemy*>& AllEnemies() const { return _allEnemies; }
  CuePlayer& GetCuePlayer() { return _cueSource; }
  State GetState() const { return _state; }
  float CreateTimer() const { return _createTimer; }
  int GenerateNum() const { return _generateNum; }
  const std::array<Enemy, kRandomValueNum>& RandomEnemyTypes() const { return _randomEnemyType; }
  const std::array<bool, kRandomValueNum>& RandomIsLeft() const { return _randomIsEnemyToLeftPath; }
  const std::array<float, kRandomValueNum>& RandomSpeedCoefficients() const { return _randomEnemyPathSpeedCoefficient; }
  const std::array<Vec3, kRandomValueNum>& RandomVelocities() const { return _randomEnemyVelocity; }
  int ActiveCount(Enemy type) const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override { Step(); }

 private:
  void Emit();
  GameTables::Mode Mode() const;
  int RowIndex() const;
  static float RunningTotals(std::span<const float> ratios, std::span<float> totals);

  CuePlayer _cueSource;
  State _state = State::Wait;
  std::vector<std::vector<IPathEnemy*>> _reservedEnemies;
  float _createTimer = 0;
  GameTables::EnemyAppearanceRatio _enemyAppearanceRatio;
  int _generateNum = 0;
  std::vector<IPathEnemy*> _allEnemies;
  std::vector<IPathEnemy*> _toUpdateOnlyActive;
  std::vector<IPathEnemy*> _toUpdateEveryFrame;
  std::array<Enemy, kRandomValueNum> _randomEnemyType{};
  int _randomEnemyTypeIdx = 0;
  std::array<bool, kRandomValueNum> _randomIsEnemyToLeftPath{};
  std::array<float, kRandomValueNum> _randomEnemyPathSpeedCoefficient{};
  std::array<Vec3, kRandomValueNum> _randomEnemyVelocity{};
  std::array<Vec3, kRandomValueNum> _randomEnemyDstLaunchPos{};
  int _randomIdxWhenGenerateEnemy = 0;
  std::vector<Vec3> _enterPathNodes, _leftPathNodes, _rightPathNodes;
  bool _hasInited = false;
  std::array<float, kKinds> _challengeEnemyRatios{};
};

}  // namespace rw
