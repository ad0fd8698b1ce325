// The player's save record together with the store it lives in: the start-up load, the save
// points, deleting progress (the ranking name stays) and the checkpoint preference. The game
// controller owns one and forwards its save operations here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/controller/SaveData.h"
#include "game/controller/SaveStore.h"

namespace rw {

class SaveSystem {
 public:
  static constexpr const char* kSaveDataKey = "SaveData";
  static constexpr const char* kContinueStageIdxKey = "ContinueStageIdx";
  static constexpr const char* kLeftHandedKey = "OptionLeftHanded";
  static constexpr const char* kScreenShakeKey = "OptionScreenShake";

  // Opens (or creates) the store in the folder; the record starts with its defaults.
  explicit SaveSystem(const std::filesystem::path& folder);

  // Start-up: the stored record replaces the fresh one. True when one was found, so the caller
  // applies its volumes. A damaged field takes its default alone (logged with its name); a record
  // that is not a JSON object at all is moved aside, logged, and defaults stay.
  bool Load();

  SaveData& CurrentSaveData() { return _currentSaveData; }
  const SaveData& CurrentSaveData() const { return _currentSaveData; }

  // Writes the current record; false (logged) if the store refused, the stored copy is then the old one.
  bool SaveCurrentData();
  // A fresh record that keeps the user name replaces the current one and the stored one.
  bool DeleteSaveData();
  // Opened stage, play stage and checkpoint back to 0 (the two indexes are the controller's).
  void Clear(int& playStageIdx, int& respawnStageIdx);

  const std::string& UserName() const { return _currentSaveData._userName; }
  void SetUserName(std::string name) { _currentSaveData._userName = std::move(name); }
  int OpenedStageIdx() const { return _currentSaveData._openedStageIdx; }
  void SetOpenedStageIdx(int idx) { _currentSaveData._openedStageIdx = idx; }

  // The checkpoint preference "ContinueStageIdx".
  std::optional<int> ContinueStageIdx() { return _store.GetInt(kContinueStageIdxKey); }
  bool SetContinueStageIdx(int stageIdx) { return _store.SetInt(kContinueStageIdxKey, stageIdx); }
  bool DeleteContinueStageIdx() { return _store.DeleteKey(kContinueStageIdxKey); }

  // Play options kept beside the record (it has a fixed set of fields): swapped touch halves for
  // left-handed play (off by default) and the flush's screen shake (on by default).
  bool LeftHanded() { return _store.GetInt(kLeftHandedKey).value_or(0) != 0; }
  bool SetLeftHanded(bool on) { return _store.SetInt(kLeftHandedKey, on ? 1 : 0); }
  bool ScreenShake() { return _store.GetInt(kScreenShakeKey).value_or(1) != 0; }
  bool SetScreenShake(bool on) { return _store.SetInt(kScreenShakeKey, on ? 1 : 0); }

  SaveStore& Store() { return _store; }

 private:
  SaveStore _store;
  SaveData _currentSaveData;
};

}  // namespace rw
