// Loading, saving and deleting the save record.
#include "game/controller/SaveSystem.h"

#include "engine/Log.h"

namespace rw {

SaveSystem::SaveSystem(const std::filesystem::path& folder) : _store(folder) {}

bool SaveSystem::Load() {
  const auto stored = _store.LoadRecord(kSaveDataKey);
  if (!stored) return false;
  std::string reason;
  std::vector<std::string> problems;
  if (auto decoded = SaveData::Decode(*stored, &reason, &problems)) {
    for (const auto& problem : problems) Log::Warning("Save data field " + problem + "; the rest of the record is kept.");
    _currentSaveData = std::move(*decoded);
    return true;
  }
  const auto aside = _store.MoveRecordAside(kSaveDataKey);
  Log::Warning("Save data could not be decoded (" + reason + "); it was kept as \"" + aside.value_or("(not moved)") +
               "\" and the game starts with default save data.");
  return false;
}

bool SaveSystem::SaveCurrentData() { return _store.SaveRecord(kSaveDataKey, _currentSaveData.Encode()); }

bool SaveSystem::DeleteSaveData() {
  SaveData fresh;
  fresh._userName = _currentSaveData._userName;
  _currentSaveData = std::move(fresh);
  // The play switches are settings like the volumes: they go back to their defaults too.
  SetLeftHanded(false);
  SetScreenShake(true);
  // Replacing the record is one write, so a crash cannot leave the key deleted and the name lost.
  return SaveCurrentData();
}

void SaveSystem::Clear(int& playStageIdx, int& respawnStageIdx) {
  _currentSaveData._openedStageIdx = 0;
  playStageIdx = 0;
  respawnStageIdx = 0;
}

}  // namespace rw
