// SDL audio device and the ring between the game thread's mixer and the device callback.
#include "platform/AudioDevice.h"

#include <algorithm>
#include <cstring>

namespace rw {
namespace {
// The game mixes once per frame (800 frames at 60 Hz); the device waits for a little more than
// one game frame before it starts, and drops what lags too far behind so latency stays bounded.
constexpr int kRingFrames = 16384;
constexpr int kPrerollFrames = 1600;
constexpr int kMaxLeadFrames = 6000;
}  // namespace

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open() {
  if (_device != 0) return true;
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      _lastError = SDL_GetError();
      return false;
    }
    _ownsSubsystem = true;
  }
  _ringFrames = kRingFrames;
  _ring.assign(static_cast<size_t>(kRingFrames) * kChannels, 0.0f);
  _writePos = 0;
  _readPos = 0;
  _primed = false;

  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 512;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    _lastError = SDL_GetError();
    if (_ownsSubsystem) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      _ownsSubsystem = false;
    }
    return false;
  }
  SDL_PauseAudioDevice(_device, 0);
  return true;
}

void AudioDevice::Close() {
  if (_device != 0) {
    SDL_CloseAudioDevice(_device);
    _device = 0;
  }
  if (_ownsSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _ownsSubsystem = false;
  }
}

void AudioDevice::Write(const float* frames, int frameCount) {
  if (_device == 0 || frameCount <= 0) return;
  const uint64_t write = _writePos.load(std::memory_order_relaxed);
  const uint64_t read = _readPos.load(std::memory_order_acquire);
  const int space = _ringFrames - static_cast<int>(write - read);
  const int count = std::min(frameCount, space);
  for (int i = 0; i < count; ++i) {
    const size_t slot = static_cast<size_t>((write + i) % _ringFrames) * kChannels;
    _ring[slot] = frames[i * kChannels];
    _ring[slot + 1] = frames[i * kChannels + 1];
  }
  _writePos.store(write + count, std::memory_order_release);
}

void AudioDevice::Callback(void* self, Uint8* stream, int len) {
  static_cast<AudioDevice*>(self)->Fill(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * kChannels));
}

void AudioDevice::Fill(float* out, int frameCount) {
  const uint64_t write = _writePos.load(std::memory_order_acquire);
  uint64_t read = _readPos.load(std::memory_order_relaxed);
  int available = static_cast<int>(write - read);
  if (available > kMaxLeadFrames) {
    read = write - kPrerollFrames;
    available = kPrerollFrames;
  }
  if (!_primed && available < kPrerollFrames) {
    std::memset(out, 0, sizeof(float) * kChannels * static_cast<size_t>(frameCount));
    return;
  }
  _primed = true;
  const int count = std::min(frameCount, available);
  for (int i = 0; i < count; ++i) {
    const size_t slot = static_cast<size_t>((read + i) % _ringFrames) * kChannels;
    out[i * kChannels] = _ring[slot];
    out[i * kChannels + 1] = _ring[slot + 1];
  }
  if (count < frameCount) {
    // Ran dry: play silence and wait for a fresh lead before starting again.
    std::memset(out + count * kChannels, 0, sizeof(float) * kChannels * static_cast<size_t>(frameCount - count));
    _primed = false;
  }
  _readPos.store(read + count, std::memory_order_release);
}

}  // namespace rw
