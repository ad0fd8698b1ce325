// Cue sheet, mixer and device wiring; the frame-driven audio clock.
#include "audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace rw {
namespace {
constexpr int kAdvanceBlockFrames = 1024;
constexpr double kMaxAdvanceSeconds = 1.0;  // a longer stall does not replay seconds of sound at once
}  // namespace

// The system initialised last. It is set at the end of Init, not by the constructor.
AudioSystem* AudioSystem::s_current = nullptr;

// The block holds two samples for each frame, so 1024 frames need 2048.
AudioSystem::AudioSystem() : _block(2 * kAdvanceBlockFrames) { _players.reserve(64); }

AudioSystem::~AudioSystem() {
  _device.Close();
  for (CuePlayer* player : _players) player->Detach();
  // Another system may have been initialised since; its pointer must stay.
  if (s_current == this) s_current = nullptr;
}

// Can be called again. The old mixer was built on the old sheet, so it is dropped before that
// sheet is replaced. A device that fails to open is no error: Advance then takes its silent
// branch.
void AudioSystem::Init(CueSheet sheet, bool openDevice) {
  _device.Close();
  _mixer.reset();
  _sheet = std::make_unique<CueSheet>(std::move(sheet));
  _mixer = std::make_unique<Mixer>(*_sheet, _engineMixer);
  _pendingFrames = 0.0;
  if (openDevice && !_device.Open()) {
    Log::Info("Audio: no output device (" + _device.LastError() + "); running silent");
  }
  s_current = this;
}

bool AudioSystem::Init(const std::string& cueSheetDirectory, bool openDevice, std::span<const RequiredCue> required) {
  std::string error;
  // Without a device nobody hears the cues: each is rendered when first played, for its length.
  auto sheet = CueSheet::LoadDirectory(cueSheetDirectory, error, required,
                                       openDevice ? CueSheet::Baking::AtLoad : CueSheet::Baking::OnFirstPlay);
  // A failed load returns before anything is replaced, so an earlier sheet, mixer and device carry
  // on.
  if (!sheet) {
    Log::Error("Cue sheet: " + error);
    return false;
  }
  Init(std::move(*sheet), openDevice);
  return true;
}

void AudioSystem::Advance(double seconds) {
  if (!_mixer || !(seconds > 0.0)) return;
  // The part of a frame left over is carried to the next call, so the clock does not drift: two
  // calls worth 800.6 frames each advance 800, then 801.
  _pendingFrames += std::min(seconds, kMaxAdvanceSeconds) * kSampleRate;
  auto frames = static_cast<int64_t>(_pendingFrames);
  _pendingFrames -= static_cast<double>(frames);
  // Works in pieces that fit the block: 2500 frames go as 1024, 1024 and 452.
  while (frames > 0) {
    const int chunk = static_cast<int>(std::min<int64_t>(frames, kAdvanceBlockFrames));
    if (_device.IsOpen()) {
      _mixer->Mix(_block.data(), chunk);
      _device.Write(_block.data(), chunk);
    } else {
      _mixer->Advance(chunk);  // no one hears it: only the voices' progress matters (cue statuses)
    }
    frames -= chunk;
  }
}

// Before Init there is no mixer, so the volume is dropped, not kept for later; the getter then
// answers 1.
void AudioSystem::SetCategoryVolume(std::string_view category, float volume) {
  if (_mixer) _mixer->SetCategoryVolume(category, volume);
}

float AudioSystem::CategoryVolume(std::string_view category) const {
  return _mixer ? _mixer->CategoryVolume(category) : 1.0f;
}

uint32_t AudioSystem::Register(CuePlayer* player) {
  _players.push_back(player);
  return NewOwnerId();
}

// Fills the gap with the last player, so the list's order is not kept. An unknown player changes
// nothing.
void AudioSystem::Unregister(const CuePlayer* player) {
  const auto it = std::find(_players.begin(), _players.end(), player);
  if (it == _players.end()) return;
  *it = _players.back();
  _players.pop_back();
}

// Hands over the slot in place, without issuing a new owner id as Register does.
void AudioSystem::Replace(const CuePlayer* from, CuePlayer* to) {
  const auto it = std::find(_players.begin(), _players.end(), from);
  if (it != _players.end()) *it = to;
}

// A music cue reaches both listeners, the general one first.
void AudioSystem::NotifyStart(const Cue& cue, CuePlayer::Role role) {
  if (_cueListener) _cueListener(cue.number, cue.name);
  if (role == CuePlayer::Role::Music && _musicListener) _musicListener(cue.name);
}

}  // namespace rw
