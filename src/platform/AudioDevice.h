// The SDL audio output: a 48 kHz float stereo device fed from a lock-free ring the game thread fills.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace rw {

class AudioDevice {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  // Single producer (the game thread mixes once per frame), single consumer (the device thread).
  // The consumer waits for a lead before it starts, and follows the lead's drift by reading a
  // fraction of a percent faster or slower, so the game's clock and the sound card's never drift
  // apart into skips or gaps.
  class Ring {
   public:
    static constexpr int kCapacityFrames = 16384;
    static constexpr int kPrerollFrames = 1600;  // a little more than one game frame
    static constexpr int kTargetFrames = 2000;
    static constexpr int kMaxLeadFrames = 6000;  // beyond this the oldest frames are skipped
    static constexpr double kMaxRateChange = 0.005;

    Ring();
    void Reset();
    // Queues interleaved stereo frames; what does not fit is dropped.
    void Write(const float* frames, int frameCount);
    // Fills frameCount frames; silence while priming or when the ring runs dry.
    void Read(float* out, int frameCount);
    int QueuedFrames() const;

   private:
    std::vector<float> _frames;
    std::atomic<uint64_t> _writePos{0};
    std::atomic<uint64_t> _readPos{0};
    // Consumer side only.
    double _fraction = 0.0;
    double _smoothedLead = kTargetFrames;
    bool _primed = false;
  };

  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default device; false (with LastError) when there is none, e.g. no sound card.
  bool Open();
  void Close();
  bool IsOpen() const { return _device != 0; }
  const std::string& LastError() const { return _lastError; }
  // Hands mixed frames to the device (nothing happens while it is closed).
  void Write(const float* frames, int frameCount);

 private:
  static void Callback(void* self, Uint8* stream, int len);

  SDL_AudioDeviceID _device = 0;
  bool _ownsSubsystem = false;
  std::string _lastError;
  Ring _ring;
};

}  // namespace rw
