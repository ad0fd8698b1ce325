// One sounding note of a synth patch: oscillators, envelope, sweep, vibrato and filter state.
#pragma once

#include <cstdint>

#include "audio/SynthPatch.h"

namespace rw {

class SynthVoice {
 public:
  static constexpr int kSampleRate = 48000;

  // gateFrames: how long the note is held before its release begins.
  void Start(const SynthPatch& patch, float frequency, float velocity, float pan, int64_t gateFrames, uint32_t seed);
  // Adds frameCount stereo frames into out; the voice goes idle once its envelope has faded.
  void Render(float* out, int frameCount);
  bool IsActive() const { return _stage != Stage::Idle; }
  bool IsReleasing() const { return _stage == Stage::Release; }
  int64_t Age() const { return _age; }
  void Kill() { _stage = Stage::Idle; }

 private:
  enum class Stage : uint8_t { Idle, Attack, Decay, Release };
  void UpdateControl();
  float Oscillate(float& phase, float increment);
  float NextEnvelope();

  const SynthPatch* _patch = nullptr;
  Stage _stage = Stage::Idle;
  float _frequency = 440.0f;
  float _gainLeft = 0.0f, _gainRight = 0.0f;
  float _phase = 0.0f, _phase2 = 0.0f;
  float _increment = 0.0f, _increment2 = 0.0f;
  float _level = 0.0f;
  float _attackStep = 1.0f, _decayCoef = 0.0f, _releaseCoef = 0.0f;
  int64_t _gate = 0;
  int64_t _age = 0;
  int _controlCountdown = 0;
  uint32_t _noise = 1;
  float _noiseHeld = 0.0f;
  float _noisePhase = 0.0f;
  // State-variable filter (trapezoidal), coefficients refreshed at control rate.
  float _a1 = 0.0f, _a2 = 0.0f, _a3 = 0.0f, _k = 1.0f;
  float _ic1 = 0.0f, _ic2 = 0.0f;
};

}  // namespace rw
