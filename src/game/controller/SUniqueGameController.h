// The game-specific controller: the state that lives from scene to scene (mode, stage, challenge
// cycle, continues, tuning, save record, music) and the lookups every other part asks of it.
#pragma once

#include <string>

#include "game/controller/SGameController.h"

namespace rw {

class SUniqueGameController : public Component, public IUniqueGameController {
 public:
  static constexpr const char* kSaveDataKey = "SaveData";
  static constexpr const char* kDefaultUserName = "NO NAME";
  static constexpr int kContinueCntToShowCM = 3;
  static constexpr int kMaxWorldNums = 9;
  static constexpr int kMaxStagePerOneWorld = 3;
  static constexpr int kMaxPlayerContinueNums = 9;

  enum class Enemy { Red = 0, Yellow = 1, Blue = 2, Item_Flush = 3 };
  static constexpr int kEnemyKinds = 4;

  // Player tuning; every value comes from the scene data.
  struct PlayerParam {
    float _loopSpeed = 0;
    float _newLoopSpeed = 0;
    float _loopSpeedFast = 0;
    float _newLoopSpeedFast = 0;
    float _loopSpeedInfection = 0;  // seconds per loop while infected
    float _staminaMax = 0;
  };

  // Enemy tuning; the level overwrites the last four from the stage or cycle row.
  struct EnemyParam {
    float _baseCreateSecond = 0;
    int _reserveBulletNums = 0;
    float _bulletSpeed = 0;
    float _decayTime = 0;
    bool _isBulletHitGameOver = false;
    bool _isValidToCallFellow = false;
    float _pathSpeed = 0;
    float _speed = 0;
    int _enemyAppearanceNums = 0;
    float _maxWaitCreateTime = 0;
  };

  // SGameController's bound controller, when it is one of these.
  static SUniqueGameController* Instance();
  // Whole number in [min, max).
  static int RandomRange(int min, int max);
  // Float in [min, max], both ends included.
  static float RandomRange(float min, float max);

  void Startup() override;
  void ManualUpdate() override {}

  // Game state, read and written directly by the parts that own each rule.
  int _playStageIdx = 0;
  int _respawnStageIdx = 0;
  int _continueCntr = 0;
  float _challengeParamRate = 0;
  int _challengeCycle = 0;
  int _currentContinue = 0;
  bool _isPlayerInvincible = false;
  bool _isAllStageOpen = false;
  int _startStageIdx = 0;
  bool _isFlushing = false;
  bool _hasSeenRetryLuckyAds = false;
  PlayerParam _playerParam;
  EnemyParam _enemyParam;
};

}  // namespace rw
