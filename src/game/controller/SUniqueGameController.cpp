// Controller start-up and the shared random helpers.
#include "game/controller/SUniqueGameController.h"

#include "audio/AudioSystem.h"
#include "audio/SoundControl.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneData.h"
#include "game/controller/LaunchSettings.h"
#include "game/controller/Localize.h"
#include "game/controller/RunEvents.h"
#include "platform/DataRoot.h"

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
  ForgetDamagedLanguage();
  LoadTuning();
  if (AudioSystem* audio = AudioSystem::Current())
    _bgmCueSource = std::make_unique<CuePlayer>(*audio, CuePlayer::Role::Music);
  // Through the registered controller, never `this`: a duplicate that arrives with a scene runs this
  // start-up too and is destroyed at the end of its frame.
  Localize::Bind(&_tables->LocalizedTextExcelData(), [] { return RunEvents::Language(); });
}

// A language the game does not have would put "UNEXPECTED LANGUAGE" on every label: the title asks
// for the language again, as at the first launch.
void SUniqueGameController::ForgetDamagedLanguage() {
  SaveData& save = *_currentSaveData;
  if (save._language == static_cast<int>(Localize::Language::Japanese) ||
      save._language == static_cast<int>(Localize::Language::English))
    return;
  Log::Warning("Save data: language " + std::to_string(save._language) + " is unknown; the title asks for it again");
  save._language = SaveData()._language;
  save._flag &= ~SaveData::SettedLanguageSetting;
}

// The tuning sits in the play scene's data beside the rest of the play tuning, but is read here once:
// the tuning panel edits the controller's copy, and a level load must not undo those edits.
void SUniqueGameController::LoadTuning() {
  SceneData s(DataRoot::Data() / "scenes" / "TestLevel.toml");
  PlayerParam& p = _playerParam;
  EnemyParam& e = _enemyParam;
  for (auto [key, field] :
       {std::pair{"_newLoopSpeed", &p._newLoopSpeed}, std::pair{"_newLoopSpeedFast", &p._newLoopSpeedFast},
        std::pair{"_loopSpeedInfection", &p._loopSpeedInfection}, std::pair{"_staminaMax", &p._staminaMax},
        std::pair{"_baseCreateSecond", &e._baseCreateSecond}, std::pair{"_bulletSpeed", &e._bulletSpeed},
        std::pair{"_decayTime", &e._decayTime}, std::pair{"_pathSpeed", &e._pathSpeed}, std::pair{"_speed", &e._speed},
        std::pair{"_maxWaitCreateTime", &e._maxWaitCreateTime}})
    s.Read("controller", key, *field);
  s.Read("controller", "_reserveBulletNums", e._reserveBulletNums);
  s.Read("controller", "_enemyAppearanceNums", e._enemyAppearanceNums);
  s.Read("controller", "_isBulletHitGameOver", e._isBulletHitGameOver);
  s.Read("controller", "_isValidToCallFellow", e._isValidToCallFellow);
  for (const std::string& error : s.Errors()) Log::Warning(error);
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
  probe["seVolume"] = save._seVolume;
  probe["bgmVolume"] = save._bgmVolume;
  probe["leftHanded"] = _save->LeftHanded();
  probe["screenShake"] = _save->ScreenShake();
}

}  // namespace rw
