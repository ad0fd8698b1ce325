// The SDL audio output: a 48 kHz float stereo device fed from a lock-free ring the game thread fills.
#pragma once

#include <SDL.h>

#include <atomic>
#include <string>
#include <vector>

namespace rw {

class AudioDevice {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kChannels = 2;

  AudioDevice() = default;
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default device; false (with LastError) when there is none, e.g. no sound card.
  bool Open();
  void Close();
  bool IsOpen() const { return _device != 0; }
  const std::string& LastError() const { return _lastError; }

  // Queues interleaved stereo frames; what does not fit is dropped (the device is behind).
  void Write(const float* frames, int frameCount);

 private:
  static void Callback(void* self, Uint8* stream, int len);
  void Fill(float* out, int frameCount);

  SDL_AudioDeviceID _device = 0;
  bool _ownsSubsystem = false;
  std::string _lastError;
  // Single producer (game thread), single consumer (device thread); positions count frames.
  std::vector<float> _ring;
  int _ringFrames = 0;
  std::atomic<uint64_t> _writePos{0};
  std::atomic<uint64_t> _readPos{0};
  bool _primed = false;  // device thread only
};

}  // namespace rw
