// SDL audio device and the ring between the game thread's mixer and the device callback.
#include "platform/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/QuietSoundLibrary.h"

namespace rw {

// Carries stereo float frames from the game thread to SDL's device thread through a ring addressed
// by two ever-growing frame positions. Write copies the samples first and then publishes its
// position with release order, so Read, which loads it with acquire, finds the samples in place.
// Read resamples by linear interpolation, at a rate steered by how far the smoothed lead is from
// its target. Open resets the ring before the device exists, because Reset also touches state that
// the device thread uses without locks.
AudioDevice::Ring::Ring() : _frames(static_cast<size_t>(kCapacityFrames) * kChannels, 0.0f) {}

void AudioDevice::Ring::Reset() {
  _writePos = 0;
  _readPos = 0;
  _fraction = 0.0;
  _smoothedLead = kTargetFrames;
  _primed = false;
}

int AudioDevice::Ring::QueuedFrames() const {
  return static_cast<int>(_writePos.load(std::memory_order_acquire) - _readPos.load(std::memory_order_acquire));
}

void AudioDevice::Ring::Write(const float* frames, int frameCount) {
  const uint64_t write = _writePos.load(std::memory_order_relaxed);
  const uint64_t read = _readPos.load(std::memory_order_acquire);
  // The positions are not wrapped, so their difference is the fill: 10000 frames queued leave
  // 16384 - 10000 = 6384 free.
  const int space = kCapacityFrames - static_cast<int>(write - read);
  const int count = std::clamp(frameCount, 0, space);
  for (int i = 0; i < count; ++i) {
    const size_t slot = static_cast<size_t>((write + i) % kCapacityFrames) * kChannels;
    _frames[slot] = frames[i * kChannels];
    _frames[slot + 1] = frames[i * kChannels + 1];
  }
  _writePos.store(write + count, std::memory_order_release);
}

void AudioDevice::Ring::Read(float* out, int frameCount) {
  const uint64_t write = _writePos.load(std::memory_order_acquire);
  uint64_t read = _readPos.load(std::memory_order_relaxed);
  int lead = static_cast<int>(write - read);
  if (lead > kMaxLeadFrames) {
    read = write - kTargetFrames;
    lead = kTargetFrames;
    _fraction = 0.0;
    _smoothedLead = kTargetFrames;
  }
  // Returning here leaves the read position alone, so the lead can grow to the preroll, at the
  // start and again after running dry.
  if (!_primed && lead < kPrerollFrames) {
    std::memset(out, 0, sizeof(float) * kChannels * static_cast<size_t>(frameCount));
    return;
  }
  _primed = true;
  _smoothedLead += (lead - _smoothedLead) * 0.05;
  // Full correction once the lead is a quarter off target: a steady drift settles close to it.
  const double error = (_smoothedLead - kTargetFrames) / (0.25 * kTargetFrames);
  // A long lead reads faster to drain it: a smoothed lead of 2100 gives error 0.2 and rate 1.001,
  // and from 2500 up the rate stays at 1.005.
  const double rate = 1.0 + std::clamp(error * kMaxRateChange, -kMaxRateChange, kMaxRateChange);
  int i = 0;
  for (; i < frameCount; ++i) {
    const auto whole = static_cast<uint64_t>(_fraction);
    // Interpolation also needs the following frame, so the last queued frame waits until its
    // neighbour is written.
    if (read + whole + 1 >= write) break;  // ran dry
    const float t = static_cast<float>(_fraction - static_cast<double>(whole));
    const size_t a = static_cast<size_t>((read + whole) % kCapacityFrames) * kChannels;
    const size_t b = static_cast<size_t>((read + whole + 1) % kCapacityFrames) * kChannels;
    out[i * kChannels] = _frames[a] + (_frames[b] - _frames[a]) * t;
    out[i * kChannels + 1] = _frames[a + 1] + (_frames[b + 1] - _frames[a + 1]) * t;
    _fraction += rate;
  }
  if (i < frameCount) {
    // Play silence and wait for a fresh lead before starting again.
    std::memset(out + i * kChannels, 0, sizeof(float) * kChannels * static_cast<size_t>(frameCount - i));
    _primed = false;
  }
  // Only whole frames are given back to the writer; the remainder below one carries into the next
  // call, so the waveform continues without a step.
  const auto consumed = static_cast<uint64_t>(_fraction);
  _fraction -= static_cast<double>(consumed);
  _readPos.store(read + consumed, std::memory_order_release);
}

AudioDevice::~AudioDevice() { Close(); }

bool AudioDevice::Open() {
  if (_device != 0) return true;
  const QuietSoundLibrary quiet;  // the failure, if any, is told once by the caller
  if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      _lastError = SDL_GetError();
      return false;
    }
    _ownsSubsystem = true;
  }
  _ring.Reset();
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 512;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // With no changes allowed, SDL converts for the hardware and the callback gets exactly the
  // format asked for.
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    _lastError = SDL_GetError();
    if (_ownsSubsystem) {
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      _ownsSubsystem = false;
    }
    return false;
  }
  // SDL opens a device paused; the callback starts pulling frames from here.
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
  if (_device != 0) _ring.Write(frames, frameCount);
}

void AudioDevice::Callback(void* self, Uint8* stream, int len) {
  // len is in bytes, 8 per stereo frame: 4096 bytes are 512 frames.
  static_cast<AudioDevice*>(self)->_ring.Read(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * kChannels));
}

}  // namespace rw
