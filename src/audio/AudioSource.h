// An engine audio source: plays a clip (any cue of the sheet, used as plain audio) through the
// engine mixer, attenuated by one of its exposed decibel parameters, optionally looping. It is the
// controller's title-music source; it must not outlive the AudioSystem.
#pragma once

#include <cstdint>
#include <string_view>

#include "audio/AudioMixer.h"
#include "audio/Mixer.h"

namespace rw {

class AudioSystem;
struct Cue;

class AudioSource {
 public:
  explicit AudioSource(AudioSystem& audio, std::string_view outputParameter = AudioMixer::kBGMVolume);
  ~AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  void SetClip(const Cue* clip) { _clip = clip; }
  const Cue* Clip() const { return _clip; }
  // Starts the clip from its beginning (replacing what the source played).
  void Play(bool loop);
  void Stop();
  bool IsPlaying() const;

 private:
  AudioSystem& _audio;
  uint32_t _id;
  int _group;
  const Cue* _clip = nullptr;
  Mixer::Handle _handle;
};

}  // namespace rw
