// Cue player state: which voices are its own, and the status they add up to.
#include "audio/CuePlayer.h"

#include "audio/AudioSystem.h"
#include "engine/Log.h"

namespace rw {

// Starts, pauses and stops mixer voices under one owner id, and works out a status from them. Each
// Play overload binds to a system if needed, looks the cue up and hands the result to Start. The
// id and the system's list entry belong together, so moves pass both on.
CuePlayer::CuePlayer(AudioSystem& audio, Role role) : _audio(&audio), _role(role) { _id = _audio->Register(this); }

CuePlayer::~CuePlayer() { Release(); }

void CuePlayer::Release() {
  if (!_audio) return;
  if (_audio->IsReady()) _audio->GetMixer().StopOwner(_id);
  _audio->Unregister(this);
  Detach();
}

CuePlayer::CuePlayer(CuePlayer&& other) noexcept
    : _audio(other._audio), _role(other._role), _id(other._id), _cueName(std::move(other._cueName)),
      _settled(other._settled), _newest(other._newest), _paused(other._paused) {
  // Voices already sounding follow the id to the new object. The source is left unbound and binds
  // again if it plays.
  if (_audio) _audio->Replace(&other, this);
  other._audio = nullptr;
  other._id = 0;
}

CuePlayer& CuePlayer::operator=(CuePlayer&& other) noexcept {
  if (this == &other) return *this;
  // Must come before the members are overwritten, as it needs the old id to stop this player's own
  // voices.
  Release();
  _audio = other._audio;
  _role = other._role;
  _id = other._id;
  _cueName = std::move(other._cueName);
  _settled = other._settled;
  _newest = other._newest;
  _paused = other._paused;
  if (_audio) _audio->Replace(&other, this);
  other._audio = nullptr;
  other._id = 0;
  return *this;
}

bool CuePlayer::Bind() {
  if (!_audio) {
    _audio = AudioSystem::Current();
    if (!_audio) return false;
    _id = _audio->Register(this);
  }
  return _audio->IsReady();
}

void CuePlayer::Detach() {
  _audio = nullptr;
  _id = 0;
  // Leaves the system's list alone, because the system's destructor calls this while walking it.
  _newest = {};
}

void CuePlayer::Play() { Play(std::string_view(_cueName)); }

void CuePlayer::Play(int cueNumber) {
  const bool ready = Bind();
  const Cue* cue = ready ? _audio->Sheet().FindByNumber(cueNumber) : nullptr;
  if (cue) {
    _cueName = cue->name;
  } else if (ready) {
    Log::Warning("Cue " + std::to_string(cueNumber) + " is not in the cue sheet.");
  }
  // Called even without a cue, so that the status turns to Error and a music player drops what it
  // was playing.
  Start(cue);
}

void CuePlayer::Play(std::string_view cueName) {
  _cueName = cueName;
  const bool ready = Bind();
  const Cue* cue = ready ? _audio->Sheet().FindByName(cueName) : nullptr;
  if (!cue && ready) Log::Warning("Cue \"" + _cueName + "\" is not in the cue sheet.");
  Start(cue);
}

void CuePlayer::Start(const Cue* cue) {
  Mixer* mixer = _audio && _audio->IsReady() ? &_audio->GetMixer() : nullptr;
  // The music player holds one cue at a time: a new start replaces the old one.
  if (mixer && _role == Role::Music) mixer->StopOwner(_id);
  if (!mixer || !cue) {
    _settled = Status::Error;
    _newest = {};
    return;
  }
  // Stop does not clear the pause flag, so a paused player hands it on with its next cue too.
  _newest = mixer->Start(*cue, _id, _paused);
  // Set in advance: it shows only once the voices have gone, unless Stop replaces it.
  _settled = Status::PlayEnd;
  _audio->NotifyStart(*cue, _role);
}

void CuePlayer::Stop() {
  if (_audio && _audio->IsReady()) _audio->GetMixer().StopOwner(_id);
  _newest = {};
  _settled = Status::Stop;
}

void CuePlayer::Pause(bool paused) {
  _paused = paused;
  if (_audio && _audio->IsReady()) _audio->GetMixer().PauseOwner(_id, paused);
}

CuePlayer::Status CuePlayer::GetStatus() const {
  // A failed start reports Error even while earlier effects of this player still sound.
  if (_settled == Status::Error || !_audio || !_audio->IsReady()) return _settled;
  const Mixer& mixer = _audio->GetMixer();
  if (mixer.State(_newest) == Mixer::VoiceState::Prep) return Status::Prep;
  if (mixer.HasVoices(_id)) return Status::Playing;
  return _settled;
}

}  // namespace rw
