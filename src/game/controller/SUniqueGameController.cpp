// Controller start-up and the shared random helpers.
#include "game/controller/SUniqueGameController.h"

#include "audio/AudioSystem.h"
#include "audio/SoundControl.h"
#include "engine/Random.h"
#include "game/controller/LaunchSettings.h"
#include "game/controller/Localize.h"

namespace rw {

SUniqueGameController* SUniqueGameController::Instance() {
  SGameController* controller = SGameController::Instance();
  if (!controller) return nullptr;
  return dynamic_cast<SUniqueGameController*>(controller->Unique());
}

int SUniqueGameController::RandomRange(int min, int max) { return Random::Range(min, max); }
float SUniqueGameController::RandomRange(float min, float max) { return Random::Range(min, max); }

void SUniqueGameController::Startup() {
  _tables = &LaunchSettings::Tables();
  _save = std::make_unique<SaveSystem>(LaunchSettings::SaveFolder());
  const bool stored = _save->Load();
  _currentSaveData = &_save->CurrentSaveData();
  if (stored) ApplyStoredVolumes();
  if (AudioSystem* audio = AudioSystem::Current())
    _bgmCueSource = std::make_unique<CuePlayer>(*audio, CuePlayer::Role::Music);
  // Through the registered controller, never `this`: a duplicate that arrives with a scene runs this
  // start-up too and is destroyed at the end of its frame.
  Localize::Bind(&_tables->LocalizedTextExcelData(), [] {
    const SUniqueGameController* controller = Instance();
    return controller ? controller->_currentSaveData->_language : 0;
  });
}

void SUniqueGameController::ApplyStoredVolumes() {
  AudioSystem* audio = AudioSystem::Current();
  if (!audio) return;
  const SaveData& save = *_currentSaveData;
  SoundControl::SetVolume(*audio, audio->EngineMixer(), AudioMixer::kSEVolume, save._seVolume);
  SoundControl::SetVolume(*audio, audio->EngineMixer(), AudioMixer::kBGMVolume, save._bgmVolume);
  SoundControl::SetVolume(*audio, "SE", save._seVolume);
  SoundControl::SetVolume(*audio, "BGM", save._bgmVolume);
}

void SUniqueGameController::PlayBGMIfNotPlay(std::string_view cueName) {
  SoundControl::PlayBGMIfNotPlay(*_bgmCueSource, cueName);
}

void SUniqueGameController::SaveCurrentData() { _save->SaveCurrentData(); }
void SUniqueGameController::DeleteSaveData() { _save->DeleteSaveData(); }

void SUniqueGameController::Clear() { _save->Clear(_playStageIdx, _respawnStageIdx); }

void SUniqueGameController::FillProbe(nlohmann::ordered_json& probe) const {
  probe["playStageIdx"] = _playStageIdx;
  probe["respawnStageIdx"] = _respawnStageIdx;
  probe["continueCntr"] = _continueCntr;
  probe["currentContinue"] = _currentContinue;
  probe["challengeCycle"] = _challengeCycle;
  probe["isFlushing"] = _isFlushing;
  const SaveData& save = *_currentSaveData;
  probe["openedStageIdx"] = save._openedStageIdx;
  probe["maxContinue"] = save._maxContinue;
  probe["language"] = save._language;
  probe["userName"] = save._userName;
  probe["flag"] = save._flag;
}

}  // namespace rw
