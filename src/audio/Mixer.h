// The voice mixer: plays cues as voices (rendered PCM, or synthesized while playing for loops),
// category volumes, pause and stop per owner, and a limiter so the sum never clips.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "audio/CueRenderer.h"

namespace rw {

class AudioMixer;
class CueSheet;

class Mixer {
 public:
  static constexpr int kMaxVoices = 64;
  static constexpr int kMaxStreams = 4;
  static constexpr int kBlockFrames = 256;
  static constexpr float kLimit = 0.89f;  // about -1 dBFS

  enum class VoiceState { Free, Prep, Playing };
  struct Handle {
    int index = -1;
    uint32_t serial = 0;
  };

  Mixer(const CueSheet& sheet, const AudioMixer& engineMixer);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // A new voice in Prep; it starts sounding with the next Mix. An invalid handle when the cue
  // cannot play (no voice left even after taking the oldest).
  Handle Start(const Cue& cue, uint32_t owner, bool paused);
  // An engine source's voice: attenuated by the engine mixer's parameter `group` (not by a
  // category), a one-shot cue repeating when `loop` is set.
  Handle StartOnGroup(const Cue& cue, uint32_t owner, int group, bool loop);
  VoiceState State(Handle handle) const;
  bool HasVoices(uint32_t owner) const;
  void StopOwner(uint32_t owner);
  void PauseOwner(uint32_t owner, bool paused);

  // Category volumes, 0..1. A name the sheet does not use is kept and affects no cue.
  void SetCategoryVolume(std::string_view category, float volume);
  float CategoryVolume(std::string_view category) const;

  // Overwrites frameCount interleaved stereo frames with the mix and advances every voice.
  void Mix(float* out, int frameCount);
  // Advances every voice by frameCount frames exactly as Mix does, without making samples.
  void Advance(int frameCount);
  int ActiveVoiceCount() const;

 private:
  struct Voice {
    VoiceState state = VoiceState::Free;
    uint32_t serial = 0;
    uint32_t owner = 0;  // 0 once stopped and fading out
    bool paused = false;
    const Cue* cue = nullptr;
    int stream = -1;
    int group = -1;  // engine mixer parameter, for engine sources
    bool loop = false;
    int64_t position = 0;
    float gain = 0.0f;  // gain of the previous block, ramped to the new one
    int fadeOut = 0;    // frames left of a stop fade, 0 = none
    uint64_t startOrder = 0;
  };
  void MixBlock(float* out, int frameCount);
  void Free(Voice& voice);
  int CategorySlot(std::string_view category) const;

  const CueSheet& _sheet;
  const AudioMixer& _engineMixer;
  std::array<Voice, kMaxVoices> _voices{};
  std::array<std::unique_ptr<CueRenderer>, kMaxStreams> _streams;
  std::array<bool, kMaxStreams> _streamUsed{};
  std::vector<std::string> _categoryNames;
  std::vector<float> _categoryVolumes;
  std::vector<float> _scratch;
  uint64_t _startCounter = 0;
  float _limiterGain = 1.0f;
};

}  // namespace rw
