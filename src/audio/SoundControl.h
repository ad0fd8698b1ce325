// The game controller's sound rules: start music unless it is already going, and the volume
// operations (decibel mixer parameters and middleware categories) the controller and options use.
#pragma once

#include <string_view>

namespace rw {

class AudioMixer;
class AudioSource;
struct Cue;
class AudioSystem;
class CuePlayer;

class SoundControl {
 public:
  static constexpr float kMinDecibel = -80.0f;

  // A different name starts it; the same name restarts only a stopped player.
  static void PlayBGMIfNotPlay(CuePlayer& musicPlayer, std::string_view cueName);
  // The engine source's form: a different clip is set; the same clip already playing goes on;
  // otherwise the clip starts as looping music.
  static void PlayBGMIfNotPlay(AudioSource& source, const Cue& clip);
  // 0..1 (clamped) to -80 dB .. 0 dB, linear in decibels.
  static float VolumeToDecibel(float volume);
  // The mixer parameter `name` in decibels, and the middleware category of that name to the value.
  static void SetVolume(AudioSystem& audio, AudioMixer& mixer, std::string_view name, float volume);
  // The middleware category to the value.
  static void SetVolume(AudioSystem& audio, std::string_view category, float volume);
};

}  // namespace rw
