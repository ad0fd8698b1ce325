// Engine audio source playback on the mixer's engine groups.
#include "audio/AudioSource.h"

#include "audio/AudioSystem.h"

namespace rw {

// Plays one clip at a time as voices under an owner id of its own, which is how Stop finds them in
// the mixer. An output parameter that is not exposed gives group -1, and Play then starts nothing.
AudioSource::AudioSource(AudioSystem& audio, std::string_view outputParameter)
    : _audio(audio), _id(audio.NewOwnerId()), _group(audio.EngineMixer().IndexOf(outputParameter)) {}

AudioSource::~AudioSource() { Stop(); }

void AudioSource::Play(bool loop) {
  Stop();
  if (!_clip || !_audio.IsReady() || _group < 0) return;
  _handle = _audio.GetMixer().StartOnGroup(*_clip, _id, _group, loop);
}

void AudioSource::Stop() {
  if (_audio.IsReady()) _audio.GetMixer().StopOwner(_id);
  _handle = {};
}

bool AudioSource::IsPlaying() const {
  return _audio.IsReady() && _audio.GetMixer().State(_handle) != Mixer::VoiceState::Free;
}

}  // namespace rw
