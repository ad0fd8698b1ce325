// The run's score and combo: catches and cleaned cells score their base times the combo table's
// multiplier and raise the combo; washed targets score at the flush rate; a combo lapses after
// three seconds without a score (the clock stands still while the flush runs).
#pragma once

namespace rw {

class ChallengeScoreUI;
class ComboCntrUI;
class ScoreCircleGaugeUI;
class ScoreGaugeUI;
class SUniqueGameController;

class ScoreManager {
 public:
  float _maxComboTimeDuration = 3;

  void Init();
  void Update();
  int AddScore(float baseScore, float scoreRate, bool combo);
  void AddComboTime(float v);
  bool IsScoreSameWithDstScore() const;
  int Score() const { return static_cast<int>(_score); }
  float RawScore() const { return _score; }
  int Combo() const { return _combo; }
  float ComboTime() const { return _comboTime; }
  float ClearScore() const { return _clearScore; }

 private:
  bool IsChallenge() const;
  float _clearScore = 0;
  int _combo = 0;
  float _score = 0;
  ScoreGaugeUI* _scoreGaugeUI = nullptr;
  ScoreCircleGaugeUI* _scoreCircleGaugeUI = nullptr;
  ChallengeScoreUI* _challengeScoreUI = nullptr;
  ComboCntrUI* _comboCntrUI = nullptr;
  float _comboTime = 0;
  SUniqueGameController* _game = nullptr;
};

}  // namespace rw
