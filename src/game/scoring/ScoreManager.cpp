// Score and combo.
#include "game/scoring/ScoreManager.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/SceneHandoff.h"
#include "game/scoring/ChallengeScoreUI.h"
#include "game/scoring/ComboCntrUI.h"
#include "game/scoring/ScoreCircleGaugeUI.h"
#include "game/scoring/ScoreGaugeUI.h"

namespace rw {

namespace {
// The displays are optional in logic-only worlds, so a missing one is looked up quietly.
template <class T>
T* FindUI() {
  T* found = nullptr;
  if (World* world = World::CurrentOrNull())
    world->VisitObjectsWithTag("GameUI", [&](SceneObject& o) {
      // Each visited object overwrites the result, so the visitor reports a hit to end the walk
      // there; a later object without the component would reset it to null.
      found = o.GetComponent<T>();
      return found != nullptr;
    });
  return found;
}
void ShowObject(Component* c, bool show) {
  if (c) c->Object().SetActive(show);
}
}  // namespace

bool ScoreManager::IsChallenge() const { return SceneHandoff::IsChallenge(); }

// Starts a run: clears score and combo, looks the displays up afresh and gives both gauges the
// clear score as their maximum. With no stage data the clear score is 0, which the gauges treat as
// full.
void ScoreManager::Init() {
  _game = SUniqueGameController::Instance();
  const auto* row = _game ? _game->ToStageData(_game->_playStageIdx) : nullptr;
  _clearScore = row ? row->ClearScore : 0;
  _combo = 0;
  _score = 0;
  _comboTime = 0;
  _scoreGaugeUI = FindUI<ScoreGaugeUI>();
  if (_scoreGaugeUI) {
    _scoreGaugeUI->SetMaxValue(_clearScore);
    _scoreGaugeUI->SetValue(0);
  }
  _scoreCircleGaugeUI = FindUI<ScoreCircleGaugeUI>();
  if (_scoreCircleGaugeUI) _scoreCircleGaugeUI->_maxScore = _clearScore;
  _comboCntrUI = FindUI<ComboCntrUI>();
  if (_comboCntrUI) _comboCntrUI->Init(_maxComboTimeDuration);
  _challengeScoreUI = FindUI<ChallengeScoreUI>();
  const bool challenge = IsChallenge();
  // The two gauges and the challenge display exclude each other, as only one kind is fed by
  // AddScore.
  ShowObject(_scoreGaugeUI, !challenge);
  ShowObject(_scoreCircleGaugeUI, !challenge);
  ShowObject(_challengeScoreUI, challenge);
}

int ScoreManager::AddScore(float baseScore, float scoreRate, bool combo) {
  // Raised before the table is read, so a catch already earns the multiplier of the combo it
  // makes.
  if (combo) ++_combo;
  const float m = _game ? _game->ToScore(_combo) : 1;
  // With a multiplier of 1.5, a rate of 1 and a base of 10, this gains 15.
  const float gained = m * scoreRate * baseScore;
  _score += gained;
  if (_comboCntrUI) _comboCntrUI->SetCombo(_combo);
  // Any score refills the clock, even one that does not raise the combo.
  _comboTime = _maxComboTimeDuration;
  if (IsChallenge()) {
    if (_challengeScoreUI) _challengeScoreUI->SetDstScore(_score);
  } else {
    // The gauges stop at the clear score while _score runs on: with 100 to clear and 120 scored
    // they get 100. A challenge passes the uncapped score.
    const float d = std::min(_clearScore, _score);
    if (_scoreCircleGaugeUI) _scoreCircleGaugeUI->SetDstScore(d);
    if (_scoreGaugeUI) _scoreGaugeUI->SetValue(d);
  }
  // Only the returned number is rounded down. A gain of 2.5 returns 2 but adds 2.5, so the
  // returned numbers can sum to less than the score.
  return static_cast<int>(std::floor(gained));
}

void ScoreManager::Update() {
  // The clock runs only while there is a combo to lose, and not during a flush.
  if (_combo > 0 && !(_game && _game->_isFlushing)) {
    _comboTime -= Time::deltaTime;
    if (_comboTime <= 0) _combo = 0;
  }
}

void ScoreManager::AddComboTime(float v) {
  // Added on top without a cap, so the time can exceed the normal duration until the next score
  // sets it back.
  _comboTime += v;
  if (_comboCntrUI) _comboCntrUI->AddComboTIme(v);
}

bool ScoreManager::IsScoreSameWithDstScore() const {
  // Without a circle gauge there is no climb to wait for, so the answer is true.
  return !_scoreCircleGaugeUI || _scoreCircleGaugeUI->IsScoreSameWithDstScore();
}

}  // namespace rw
