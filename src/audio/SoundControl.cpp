// Music rule and volume mapping.
#include "audio/SoundControl.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioSource.h"
#include "audio/AudioSystem.h"
#include "audio/CuePlayer.h"

namespace rw {

// Decides when a request for music leaves the current track alone, and turns 0..1 volumes into
// decibels for the mixer while sound categories get the plain value.
void SoundControl::PlayBGMIfNotPlay(CuePlayer& musicPlayer, std::string_view cueName) {
  if (musicPlayer.CueName() != cueName) {
    musicPlayer.SetCue(cueName);
    musicPlayer.Play();
  } else if (musicPlayer.GetStatus() == CuePlayer::Status::Stop) {
    musicPlayer.Play();
  }
}

void SoundControl::PlayBGMIfNotPlay(AudioSource& source, const Cue& clip) {
  // Clips are compared by address, so an equal cue stored elsewhere counts as a different clip and
  // starts playing.
  if (source.Clip() != &clip) {
    source.SetClip(&clip);
  } else if (source.IsPlaying()) {
    return;
  }
  source.Play(true);
}

float SoundControl::VolumeToDecibel(float volume) {
  // Half volume gives -80 + 40 = -40 dB.
  return kMinDecibel - kMinDecibel * std::clamp(volume, 0.0f, 1.0f);
}

void SoundControl::SetVolume(AudioSystem& audio, AudioMixer& mixer, std::string_view name, float volume) {
  mixer.SetFloat(name, VolumeToDecibel(volume));
  audio.SetCategoryVolume(name, volume);
}

void SoundControl::SetVolume(AudioSystem& audio, std::string_view category, float volume) {
  audio.SetCategoryVolume(category, volume);
}

}  // namespace rw
