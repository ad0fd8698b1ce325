// The game-specific controller: the state that lives from scene to scene (mode, stage, challenge
// cycle, continues, tuning, save record, music) and the lookups every other part asks of it.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "audio/CuePlayer.h"
#include "game/controller/GameTables.h"
#include "game/controller/SGameController.h"
#include "game/controller/SaveSystem.h"

namespace rw {

class SUniqueGameController : public Component, public IUniqueGameController {
 public:
  static constexpr const char* kSaveDataKey = SaveSystem::kSaveDataKey;
  static constexpr const char* kDefaultUserName = SaveData::kDefaultUserName;
  static constexpr int kContinueCntToShowCM = 3;
  static constexpr int kMaxWorldNums = GameTables::kMaxWorldNums;
  static constexpr int kMaxStagePerOneWorld = GameTables::kMaxStagePerOneWorld;
  static constexpr int kMaxPlayerContinueNums = SaveData::kMaxContinueNums;

  enum class Enemy { Red = 0, Yellow = 1, Blue = 2, Item_Flush = 3 };
  static constexpr int kEnemyKinds = 4;

  // Player tuning; every value comes from the scene data.
  struct PlayerParam {
    float _newLoopSpeed = 0;      // loops per second, copied by the runner when it starts
    float _newLoopSpeedFast = 0;  // the same while dashing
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

  // Save record (see SaveSystem for the store's guarantees).
  void SaveCurrentData();
  void DeleteSaveData();
  void Clear();
  const std::string& UserName() const { return _currentSaveData->_userName; }
  void SetUserName(std::string name) { _currentSaveData->_userName = std::move(name); }
  int OpenedStageIdx() const { return _currentSaveData->_openedStageIdx; }
  void SetOpenedStageIdx(int idx) { _currentSaveData->_openedStageIdx = idx; }
  SaveSystem& Save() { return *_save; }

  // Starts the named music unless it is already going (a stopped player restarts).
  void PlayBGMIfNotPlay(std::string_view cueName);
  // The music player, for callers that stop, pause or play it directly.
  CuePlayer& BGMCueSource() { return *_bgmCueSource; }

  // Table lookups; the mode picks stage rows or challenge cycles.
  const StageDataExcelData::Param* ToStageData(int stageIdx) const { return Tables().ToStageData(stageIdx); }
  const ChallengeModeData::Param* ToChallengeModeData(int cycle) const { return Tables().ToChallengeModeData(cycle); }
  GameTables::EnemyAppearanceRatio ToEnemyAppearenceRatio(int stageOrCycle, GameTables::Mode mode) const {
    return Tables().ToEnemyAppearenceRatio(stageOrCycle, mode);
  }
  int ToItemDuration(int stageOrCycle, GameTables::Mode mode) const { return Tables().ToItemDuration(stageOrCycle, mode); }
  float ToScore(int combo) const { return Tables().ToScore(combo); }
  int ToStageNumMax() const { return Tables().ToStageNumMax(); }
  static std::string ToStageNumStr(int stageIdx) { return GameTables::ToStageNumStr(stageIdx); }
  const StageDataExcelData& StageExcelData() const { return Tables().StageExcelData(); }
  const rw::LocalizedTextExcelData& LocalizedTextExcelData() const { return Tables().LocalizedTextExcelData(); }
  const rw::GameDataExcelData::Param& GameDataExcelData() const { return Tables().GameDataExcelData(); }
  const GameTables& Tables() const { return *_tables; }

  // The controller's and the save record's fields for a headless probe.
  void FillProbe(nlohmann::ordered_json& probe) const;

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
  // The save record: a fresh one with its defaults until start-up loads the stored one.
  SaveData* _currentSaveData = &_freshSaveData;

 protected:
  // Losing focus or going to the background pauses the music only.
  void OnFocusChanged(bool focused) override { _bgmCueSource->Pause(!focused); }
  void OnPauseChanged(bool paused) override { _bgmCueSource->Pause(paused); }
  // Before the first frame: the advert service (initialised with the game's identifier when it is
  // supported) and, where enabled, the developer panels.

 private:
  void ApplyStoredVolumes();
  void LoadTuning();
  void ForgetDamagedLanguage();

  std::unique_ptr<CuePlayer> _bgmCueSource = std::make_unique<CuePlayer>();
  SaveData _freshSaveData;
  std::unique_ptr<SaveSystem> _save;
  const GameTables* _tables = nullptr;
};

}  // namespace rw
