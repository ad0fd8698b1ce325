// Enemy pools, emission and member steps.
#include "game/enemies/PathEnemyFactory.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/controller/SceneHandoff.h"

namespace rw {

namespace {
// An empty path gives the origin instead of reading past the vector.
Vec3 Last(const std::vector<Vec3>& nodes) { return nodes.empty() ? Vec3{} : nodes.back(); }
// An index past the end falls back to the last node, so a path with one node starts and ends at
// the same point.
Vec3 Node(const std::vector<Vec3>& nodes, size_t i) { return i < nodes.size() ? nodes[i] : Last(nodes); }
}  // namespace

// A factory that fails the instance check is neither kept across scenes nor tagged.
void PathEnemyFactory::OnCreate() {
  if (!CheckInstance()) return;
  Object().KeepAcrossScenes();
  Object().SetTag("EnemyFactory");
}

// This may run twice, once from Init and once from the engine. It only assigns the node lists
// again, so the repeat does no harm.
void PathEnemyFactory::OnStart() {
  _enterPathNodes = _enterPath.Nodes();
  _leftPathNodes = _leftPath.Nodes();
  _rightPathNodes = _rightPath.Nodes();
}

GameTables::Mode PathEnemyFactory::Mode() const { return SceneHandoff::s_mode; }

// The row picks the table entry for the current mode: the cycle in Challenge, the stage otherwise,
// and 0 without a controller.
int PathEnemyFactory::RowIndex() const {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  if (!game) return 0;
  return Mode() == GameTables::Mode::Challenge ? game->_challengeCycle : game->_playStageIdx;
}

// Builds the running totals for a weighted draw. Ratios 2, 0, 3 give totals 2, 0, 5 and the sum 5;
// a draw of 2.5 then picks index 2, the first total above it. A zero total never exceeds a draw,
// so that kind is not picked. The totals span must be at least as long as the ratios.
float PathEnemyFactory::RunningTotals(std::span<const float> ratios, std::span<float> totals) {
  float sum = 0;
  for (size_t i = 0; i < ratios.size(); ++i) {
    if (ratios[i] > 0) {
      sum += ratios[i];
      totals[i] = sum;
    } else {
      totals[i] = 0;
    }
  }
  return sum;
}

// The first call builds the pools and later calls initialise the same enemies again. The
// appearance ratios and random tables are renewed each time, so each level gets new sequences.
void PathEnemyFactory::Init(Color stageColor) {
  // The paths are read before the first frame; a level may initialise the factory sooner.
  if (_enterPathNodes.empty()) OnStart();
  if (!_hasInited) {
    _hasInited = true;
    _reservedEnemies.assign(kKinds, {});
    _allEnemies.reserve(static_cast<size_t>(kKinds * _reservedEnemyNums));
    for (int kind = 0; kind < kKinds; ++kind) {
      for (int i = 0; i < _reservedEnemyNums; ++i) {
        // A kind without a template keeps an empty pool. GetEnemy then returns null for it, and
        // Emit logs the failure.
        if (!prefabs[kind]) continue;
        IPathEnemy& enemy = prefabs[kind](GetWorld(), &GetTransform());
        enemy.Init(*this, stageColor);
        // An inactive object is what marks an enemy as free in the pool.
        enemy.SceneObject().SetActive(false);
        _allEnemies.push_back(&enemy);
        _reservedEnemies[kind].push_back(&enemy);
        (enemy.EnemyType() == Enemy::Yellow ? _toUpdateEveryFrame : _toUpdateOnlyActive).push_back(&enemy);
      }
    }
  } else {
    for (IPathEnemy* e : _allEnemies) e->Init(*this, stageColor);
    // Both cursors go back to the start because the tables they index are refilled below.
    _randomEnemyTypeIdx = 0;
    _randomIdxWhenGenerateEnemy = 0;
  }
  _notPlay = false;
  const SUniqueGameController* game = SUniqueGameController::Instance();
  const int row = RowIndex();
  if (game) _enemyAppearanceRatio = game->ToEnemyAppearenceRatio(row, Mode());
  _state = State::Wait;

  const int d = game ? game->ToItemDuration(row, Mode()) : 0;
  // The gap between flush items is the table's duration plus a random extra of up to about a
  // tenth. For 25 the extra is drawn with Range(0, 2), since 2.5 is rounded down.
  const int m = static_cast<int>(std::floor(static_cast<float>(d) * 0.1f));
  int n = d + Random::Range(0, m);
  std::array<float, kKinds> totals{};
  const float sum = RunningTotals(_enemyAppearanceRatio.Span(), totals);
  int c = 0;
  for (int j = 0; j < kRandomValueNum; ++j) {
    // The first total above the draw decides the slot's kind. When no total is above it, as when
    // all ratios are 0, the slot keeps its earlier value.
    const float r = Random::Range(0.f, sum);
    for (size_t k = 0; k < _enemyAppearanceRatio.size; ++k)
      if (totals[k] > r) {
        _randomEnemyType[j] = static_cast<Enemy>(k);
        break;
      }
    ++c;
    // After n slots the drawn kind is replaced by a flush item and a new gap is drawn. With n at
    // 25 the first item lands at index 24. A gap of 0 places no items.
    if (n != 0 && c >= n) {
      _randomEnemyType[j] = Enemy::Item_Flush;
      n = d + Random::Range(0, m);
      c = 0;
    }
  }
  for (bool& left : _randomIsEnemyToLeftPath) left = Random::Range(0.f, 1.f) < 0.5f;
  for (float& k : _randomEnemyPathSpeedCoefficient) k = Random::Range(0.7f, 1.3f);
  // Normalising leaves only the direction random, so every nonzero draw launches with length 1.
  for (Vec3& v : _randomEnemyVelocity) {
    const float x = Random::Range(-1.f, 1.f);
    const float y = Random::Range(-1.f, 1.f);
    v = Vec3{x, y, 0}.Normalized();
  }
  // The offsets fill a square of this half-width around the path's end, not a circle.
  const float radius = _enemyRandomRadius;
  for (Vec3& p : _randomEnemyDstLaunchPos) {
    const float x = Random::Range(-radius, radius);
    const float y = Random::Range(-radius, radius);
    p = {x, y, 0};
  }
}

// This changes only the ratios. Challenge reads them at each draw and follows at once, while
// Normal keeps using the table filled by Init.
void PathEnemyFactory::RenewalCycleNum(int challengeCycle) {
  if (const SUniqueGameController* game = SUniqueGameController::Instance())
    _enemyAppearanceRatio = game->ToEnemyAppearenceRatio(challengeCycle, GameTables::Mode::Challenge);
}

// The count is zeroed after the enemies are refreshed, because a blue virus does not lower it when
// refreshed on a wall. The random cursors and the emission state are left as they are.
void PathEnemyFactory::Refleash() {
  for (IPathEnemy* e : _allEnemies) e->Reflesh();
  _createTimer = 0;
  _generateNum = 0;
  _speedUpEnemyCntr = 0;
}

// The first inactive enemy is switched on before it is returned, so the next call cannot hand out
// the same one. A full pool or an unknown kind gives null.
IPathEnemy* PathEnemyFactory::GetEnemy(Enemy type) {
  const auto kind = static_cast<size_t>(type);
  if (kind >= _reservedEnemies.size()) return nullptr;
  for (IPathEnemy* e : _reservedEnemies[kind])
    if (!e->SceneObject().ActiveSelf()) {
      e->SceneObject().SetActive(true);
      return e;
    }
  return nullptr;
}

PathEnemyFactory::Enemy PathEnemyFactory::RandomEnemyType() {
  // Normal walks the prepared table and wraps at its end, which is how the spaced flush items
  // appear. Challenge draws afresh from the current ratios and has no such spacing.
  if (Mode() == GameTables::Mode::Normal) {
    const Enemy e = _randomEnemyType[_randomEnemyTypeIdx];
    _randomEnemyTypeIdx = (_randomEnemyTypeIdx + 1) % kRandomValueNum;
    return e;
  }
  _challengeEnemyRatios.fill(0);
  const float sum = RunningTotals(_enemyAppearanceRatio.Span(), _challengeEnemyRatios);
  const float r = Random::Range(0.f, sum);
  for (size_t k = 0; k < _enemyAppearanceRatio.size; ++k)
    if (_challengeEnemyRatios[k] > r) return static_cast<Enemy>(k);
  // Reached when no total exceeds the draw, for example when all ratios are 0.
  return Enemy::Red;
}

// One sitting blue virus is enough for the quick pace, and more of them do not raise it further.
float PathEnemyFactory::GetPathSpeed() const {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  const float speed = game ? game->_enemyParam._pathSpeed : 1;
  return speed * (_speedUpEnemyCntr >= 1 ? _quickPathSpeedRate : 1);
}

// The base interval holds at path speed 4 and shrinks as the speed grows: 1 second becomes 0.5 at
// speed 8. The quick rate divides it too, so enemies entering faster also come more often, and
// their spacing on the path stays about the same.
float PathEnemyFactory::GetBaseCreateSecond() const {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  if (!game) return 1;
  const auto& p = game->_enemyParam;
  return p._baseCreateSecond * (4 / p._pathSpeed) * (_speedUpEnemyCntr >= 1 ? 1 / _quickPathSpeedRate : 1);
}

// The quick value is a factor here, not a time: a wait of 2 seconds with a factor of 0.5 becomes
// 1.
float PathEnemyFactory::GetWaitTimeToCreate() const {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  const float wait = game ? game->_enemyParam._maxWaitCreateTime : 1;
  return wait * (_speedUpEnemyCntr >= 1 ? _quickWaitTimeToCreate : 1);
}

// Emission runs before the member steps, so an enemy emitted in this frame is also stepped in it.
// _notPlay halts both.
void PathEnemyFactory::Step() {
  if (_notPlay) return;
  switch (_state) {
    case State::GenerateEnemy: {
      _createTimer += Time::deltaTime;
      const float interval = GetBaseCreateSecond();
      // A non-positive interval would never end the loop; such a frame emits one.
      if (interval <= 0) {
        if (_createTimer > 0) {
          _createTimer = 0;
          Emit();
        }
        break;
      }
      // A long frame can emit several enemies, and the remainder carries over. A timer of 0.25
      // with an interval of 0.1 emits two and keeps 0.05.
      while (_createTimer > interval) {
        _createTimer -= interval;
        Emit();
      }
      break;
    }
    case State::Wait:
      _createTimer += Time::deltaTime;
      // The batch counter is cleared here, when the pause ends, so the next batch starts from
      // zero.
      if (_createTimer > GetWaitTimeToCreate()) {
        _createTimer = 0;
        _generateNum = 0;
        _state = State::GenerateEnemy;
      }
      break;
    case State::NotGenerate:
      break;
  }
  for (IPathEnemy* e : _toUpdateOnlyActive)
    if (e->SceneObject().ActiveSelf()) e->UpdateManually();
  // This list holds the yellow enemies, which are stepped even while their objects are inactive.
  for (IPathEnemy* e : _toUpdateEveryFrame) e->UpdateManually();
}

void PathEnemyFactory::Emit() {
  const Enemy kind = RandomEnemyType();
  IPathEnemy* enemy = GetEnemy(kind);
  // A failed emission does not count towards the batch or advance the launch cursor, though in
  // Normal mode the kind already drawn is used up.
  if (!enemy) {
    Log::Error("Enemy not found.");
    return;
  }
  // One index selects the side, direction, speed coefficient and end offset, so these values
  // belong to the same emission.
  const int k = _randomIdxWhenGenerateEnemy;
  const float p = GetPathSpeed();
  enemy->SetIsLeftPath(_randomIsEnemyToLeftPath[k]);
  enemy->SetLaunchVelocity(_randomEnemyVelocity[k]);
  Transform& t = enemy->Placement();
  t.SetPosition(Node(_enterPathNodes, 0));
  t.SetLocalEulerAngles({});
  const float b = p * 0.7f;
  const float c = _randomEnemyPathSpeedCoefficient[k];
  // Time is the constant divided by speed. With a path speed of 4 and a coefficient of 1, the base
  // is 2.8 and the duration is _speedToTime / 2.8.
  const float duration = _speedToTime / (b * c);
  // The callbacks hold the enemy's plain pointer. The pools are filled once and reused, so it must
  // stay valid for as long as the tween runs.
  const TweenService::Id id = GetWorld()
                                  .Tweens()
                                  .Value(0.f, 1.f, duration,
                                         [this, enemy](float v) {
                                           const Vec3 a = Node(_enterPathNodes, 0), b = Node(_enterPathNodes, 1);
                                           enemy->Placement().SetPosition(Vec3::Lerp(a, b, _enterPathCurve.Evaluate(v)));
                                         })
                                  .SetOwner(this)
                                  .OnComplete([this, enemy] { OnFinishEnterPath(*enemy); });
  enemy->SetEnterTween(id);
  const Vec3 launch = (enemy->IsLeftPath() ? Last(_leftPathNodes) : Last(_rightPathNodes)) + _randomEnemyDstLaunchPos[k];
  // The speeds are stored with the enemy so that the second leg uses those of its emission, even
  // if the pace changes in between.
  enemy->SetRandomParam({launch, c, b});
  _randomIdxWhenGenerateEnemy = (_randomIdxWhenGenerateEnemy + 1) % kRandomValueNum;
  ++_generateNum;
  const SUniqueGameController* game = SUniqueGameController::Instance();
  // A full batch sends the factory back to waiting before the next one.
  if (game && _generateNum >= game->_enemyParam._enemyAppearanceNums) _state = State::Wait;
}

// Starts the second leg, from the second entry node to the enemy's own end point. The enemy is
// told first, before its next tween exists.
void PathEnemyFactory::OnFinishEnterPath(IPathEnemy& enemy) {
  enemy.OnFinishEnterPath();
  const PathEnmeyRandomParam rp = enemy.RandomParam();
  IPathEnemy* e = &enemy;
  // The factor 0.5 halves the speed, so this leg takes twice as long as the first.
  const float duration = _speedToTime / (rp.PathSpeedBase * rp.PathSpeedCoefficient * 0.5f);
  const TweenService::Id id = GetWorld()
                                  .Tweens()
                                  .Value(0.f, 1.f, duration,
                                         [this, e](float v) {
                                           const Vec3 a = Node(_enterPathNodes, 1), b = e->RandomParam().DstLaunchPos;
                                           e->Placement().SetPosition(Vec3::Lerp(a, b, _branchPathCurve.Evaluate(v)));
                                         })
                                  .SetOwner(this)
                                  .OnComplete([this, e] { OnFinishFinalPath(*e); });
  // The new id replaces that of the finished first leg, so the enemy refers to the tween now
  // moving it.
  enemy.SetEnterTween(id);
}

// Counts the enemies of one kind now in use; an unknown kind, or a call before the pools exist,
// gives 0.
int PathEnemyFactory::ActiveCount(Enemy type) const {
  const auto kind = static_cast<size_t>(type);
  if (kind >= _reservedEnemies.size()) return 0;
  int n = 0;
  for (const IPathEnemy* e : _reservedEnemies[kind]) n += e->SceneObject().ActiveSelf();
  return n;
}

}  // namespace rw
