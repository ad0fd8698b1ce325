// Red virus.
#include "game/enemies/PathEnemyRed.h"

#include <algorithm>
#include <cmath>

#include "game/controller/CueSheet_0.h"
#include "engine/FloatMath.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/enemies/PathEnemyFactory.h"
#include "game/controller/SceneHandoff.h"
#include "game/world/OuterWallCell.h"

namespace rw {

namespace {
// Runs a virus that can multiply at its launch. Its split level comes from the current challenge
// or stage row, and is 0 when there is no controller or row. LaunchFromPath just raises a flag,
// and the next update that is not held either swims off at once or starts the Split sequence,
// which draws copies from the factory. _split keeps the id of that sequence so a flush can stop
// it.
int RedLevelNow() {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  if (!game) return 0;
  if (SceneHandoff::IsChallenge()) {
    const auto* row = game->ToChallengeModeData(game->_challengeCycle);
    return row ? row->RedLevel : 0;
  }
  const auto* row = game->ToStageData(game->_playStageIdx);
  return row ? row->RedLevel : 0;
}
// Turns counter-clockwise in the xy plane and keeps z: (1, 0) by 90 degrees becomes (0, 1).
Vec3 Turned(Vec3 v, float degrees) {
  float s, c;
  FloatMath::SinCos(degrees * kDeg2Rad, s, c);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void PathEnemyRed::OnInit() { _level = RedLevelNow(); }

void PathEnemyRed::LaunchFromPath() {
  _isLaunch = true;
  _state = State::Normal;
  // The challenge row follows _challengeCycle, which may have moved on since OnInit read it.
  if (SceneHandoff::IsChallenge()) _level = RedLevelNow();
}

void PathEnemyRed::UpdateManually() {
  if (IsHeld()) return;
  if (_isLaunch) {
    _isLaunch = false;
    _hasDecayed = false;
    GetTransform().SetLocalScale(_defaultScale);
    if (_level != 0) {
      _split = StartSequence(Split());
    } else {
      Swim(_launchVelocity, CueSheet_0::SE_ENEMYVOICE01);
    }
  }
  StepPathStates();
}

Sequence PathEnemyRed::Split() {
  float t = 0;
  float s0 = GetTransform().LocalScale().x;
  for (;;) {
    t += Time::deltaTime;
    // Shrinks in a straight line to nothing in half a second: at 0.25 s the scale is half. The
    // clamp gives an exact 0, which the test below relies on.
    const float s = s0 * std::max(0.f, 1 - 2 * t);
    GetTransform().SetLocalScale({s, s, s});
    if (s == 0) break;
    co_await NextFrame{};
  }
  s0 *= 0.7f;
  GetTransform().SetLocalScale({s0, s0, s0});
  Swim(_launchVelocity, CueSheet_0::SE_ENEMYVOICE01);
  // Level 2 gives 120 degrees: this virus keeps the launch direction and the copies take 120 and
  // 240.
  const float d = 360.f / static_cast<float>(_level + 1);
  for (int i = 1; i <= _level; ++i) {
    IPathEnemy* copy = _factory ? _factory->GetEnemy(Enemy::Red) : nullptr;
    auto* red = dynamic_cast<PathEnemyRed*>(copy);
    if (!red) break;
    // The copy is set up by hand, since LaunchFromPath would raise its flag and make it split in
    // turn.
    red->_hasDecayed = false;
    red->GetTransform().SetPosition(GetTransform().Position());
    red->GetTransform().SetLocalScale({s0, s0, s0});
    red->_state = State::Normal;
    red->Swim(Turned(_launchVelocity, static_cast<float>(i) * d), CueSheet_0::SE_ENEMYVOICE01);
  }
  _split = 0;
}

bool PathEnemyRed::OnHitWithPlayer() {
  if (_state != State::Normal) return false;
  Absorb();
  return true;
}

float PathEnemyRed::Score() const {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  return game ? game->GameDataExcelData().RedVirusScore : 0;
}

void PathEnemyRed::OnHitFlushWater() {
  // Stopped first, or the sequence would go on to swim and draw copies after the flush.
  if (_split) {
    StopSequence(_split);
    _split = 0;
  }
  PathVirus::OnHitFlushWater();
}

void PathEnemyRed::Die() {
  _split = 0;
  PathVirus::Die();
}


}  // namespace rw
