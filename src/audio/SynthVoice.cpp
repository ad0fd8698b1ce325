// Sample generation for one note: band-limited square and saw (PolyBLEP), table sine, triangle,
// noise, with control-rate pitch and filter updates.
#include "audio/SynthVoice.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/FloatMath.h"

namespace rw {
namespace {
// Renders one note sample by sample and adds it to a stereo buffer. Start must come first; it
// keeps only a pointer to the patch, which has to outlive the note. Render then drives the rest:
// every 32 samples UpdateControl turns the note's age into phase steps and filter coefficients,
// and for each sample Oscillate makes the raw wave, the optional filter shapes it and NextEnvelope
// scales it. Once the stage is Idle, Render adds nothing until the next Start.
constexpr int kControlFrames = 32;
// An exponential fade never quite reaches zero, so a level below this ends the note. From full
// level that takes about twice the release time, as 0.01 squared is 0.0001.
constexpr float kSilence = 1e-4f;
constexpr float kPi = 3.14159265358979f;
constexpr int kSineSize = 2048;

// The extra last entry lets the interpolation read table[i + 1] at i = 2047 without wrapping.
const std::array<float, kSineSize + 1>& SineTable() {
  static const auto table = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(FloatMath::Sin(2.0 * 3.141592653589793 * i / kSineSize));
    return t;
  }();
  return table;
}

// Smooths a jump from -1 up to 1 at phase 0 over one sample on either side. Just before the jump
// the correction nears +1 and right at it is -1, so both sides meet at 0. A downward jump needs it
// subtracted.
float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// Per-sample coefficient that brings a value to within 1 % of its target after `seconds`.
float SettleCoef(float seconds) {
  // 0.1 s is 4800 frames and gives a coefficient of about 0.99904; the floor of 1 ms avoids a
  // division by zero.
  const float frames = std::max(seconds, 0.001f) * SynthVoice::kSampleRate;
  return std::exp(std::log(0.01f) / frames);
}
}  // namespace

void SynthVoice::Start(const SynthPatch& patch, float frequency, float velocity, float pan, int64_t gateFrames, uint32_t seed) {
  _patch = &patch;
  _stage = Stage::Attack;
  _frequency = frequency;
  const float p = std::clamp(patch.pan + pan, -1.0f, 1.0f);
  // Pan -1..1 becomes 0..90 degrees: the centre gives 0.707 * 1.414 = 1 on both sides, hard left
  // 1.414 and 0.
  const float angle = (p + 1.0f) * kPi * 0.25f;
  // Constant power, unity in each channel at the centre.
  const float amp = patch.volume * velocity * 1.41421356f;
  _gainLeft = FloatMath::Cos(angle) * amp;
  _gainRight = FloatMath::Sin(angle) * amp;
  _phase = 0.0f;
  _phase2 = 0.37f;
  _level = 0.0f;
  _attackStep = 1.0f / (std::max(patch.attack, 0.001f) * kSampleRate);
  _decayCoef = SettleCoef(patch.decay);
  _releaseCoef = SettleCoef(patch.release);
  _gate = gateFrames;
  _age = 0;
  // Makes the first rendered sample call UpdateControl, so no phase step of an earlier note is
  // used.
  _controlCountdown = 0;
  // The xorshift steps in Oscillate would turn a zero state into zero for ever.
  _noise = seed ? seed : 0x9E3779B9u;
  _noiseHeld = 0.0f;
  // A full phase makes held noise draw a value on the first sample instead of starting with
  // silence.
  _noisePhase = 1.0f;
  _ic1 = _ic2 = 0.0f;
}

void SynthVoice::UpdateControl() {
  const SynthPatch& p = *_patch;
  const float t = static_cast<float>(_age) / kSampleRate;
  float semis = 0.0f;
  if (p.sweep != 0.0f) semis += p.sweep * std::min(t / std::max(p.sweepTime, 0.001f), 1.0f);
  if (p.vibratoDepth > 0.0f && t > p.vibratoDelay) {
    // Vibrato grows to full depth over 0.15 s, and its sine starts at zero, so the pitch does not
    // jump when the delay ends.
    const float fade = std::min((t - p.vibratoDelay) / 0.15f, 1.0f);
    semis += p.vibratoDepth * fade * FloatMath::Sin(2.0f * kPi * p.vibratoRate * (t - p.vibratoDelay));
  }
  const float freq = _frequency * std::exp2(semis / 12.0f);
  // The cap stays below half the sample rate and lets Oscillate wrap the phase with a single
  // subtraction.
  _increment = std::min(freq / kSampleRate, 0.45f);
  _increment2 = p.detune != 0.0f ? std::min(_increment * std::exp2(p.detune / 1200.0f), 0.45f) : 0.0f;
  if (p.filter != SynthPatch::Filter::None) {
    float cutoff = p.cutoff;
    if (p.cutoffEnd >= 0.0f) {
      const float k = std::min(t / std::max(p.cutoffTime, 0.001f), 1.0f);
      // The glide is even in octaves: from 8000 to 2000 Hz the halfway point is 4000, not 5000.
      cutoff = p.cutoff * std::pow(std::max(p.cutoffEnd, 10.0f) / std::max(p.cutoff, 10.0f), k);
    }
    // The upper bound keeps the tangent below its pole at half the sample rate.
    cutoff = std::clamp(cutoff, 20.0f, kSampleRate * 0.45f);
    const float g = FloatMath::Tan(kPi * cutoff / kSampleRate);
    _k = 1.0f / std::max(p.resonance, 0.1f);
    _a1 = 1.0f / (1.0f + g * (g + _k));
    _a2 = g * _a1;
    _a3 = g * _a2;
  }
}

float SynthVoice::Oscillate(float& phase, float increment) {
  float s = 0.0f;
  switch (_patch->wave) {
    case SynthPatch::Wave::Sine: {
      const float x = phase * kSineSize;
      const int i = static_cast<int>(x);
      const float f = x - static_cast<float>(i);
      const auto& table = SineTable();
      s = table[i] + (table[i + 1] - table[i]) * f;
      break;
    }
    case SynthPatch::Wave::Square: {
      const float duty = _patch->duty;
      // A pulse of +-1 averages 2 duty - 1; taking that off centres it on zero and leaves its
      // sound alone (only the constant part goes).
      s = (phase < duty ? 1.0f : -1.0f) - (2.0f * duty - 1.0f);
      s += PolyBlep(phase, increment);
      // Distance since the falling edge at `duty`, wrapped into 0..1 so that PolyBlep also sees
      // the samples just before it.
      float t2 = phase - duty;
      if (t2 < 0.0f) t2 += 1.0f;
      s -= PolyBlep(t2, increment);
      break;
    }
    case SynthPatch::Wave::Triangle:
      s = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
      break;
    case SynthPatch::Wave::Saw:
      s = 2.0f * phase - 1.0f - PolyBlep(phase, increment);
      break;
    case SynthPatch::Wave::Noise:
      if (_patch->noiseRate <= 0.0f) {
        _noise ^= _noise << 13;
        _noise ^= _noise >> 17;
        _noise ^= _noise << 5;
        s = static_cast<float>(_noise) * (2.0f / 4294967295.0f) - 1.0f;
      } else {
        _noisePhase += _patch->noiseRate / kSampleRate;
        if (_noisePhase >= 1.0f) {
          _noisePhase -= std::floor(_noisePhase);
          _noise ^= _noise << 13;
          _noise ^= _noise >> 17;
          _noise ^= _noise << 5;
          _noiseHeld = static_cast<float>(_noise) * (2.0f / 4294967295.0f) - 1.0f;
        }
        s = _noiseHeld;
      }
      return s;
  }
  phase += increment;
  if (phase >= 1.0f) phase -= 1.0f;
  return s;
}

float SynthVoice::NextEnvelope() {
  switch (_stage) {
    case Stage::Attack:
      _level += _attackStep;
      if (_level >= 1.0f) {
        _level = 1.0f;
        _stage = Stage::Decay;
      }
      break;
    case Stage::Decay:
      _level = _patch->sustain + (_level - _patch->sustain) * _decayCoef;
      // With no sustain the note can end before its gate closes; otherwise it holds the sustain
      // level until then.
      if (_patch->sustain <= 0.0f && _level < kSilence) _stage = Stage::Idle;
      break;
    case Stage::Release:
      _level *= _releaseCoef;
      if (_level < kSilence) _stage = Stage::Idle;
      break;
    case Stage::Idle:
      return 0.0f;
  }
  // The gate counts samples through attack and decay. If it closes during the attack, the release
  // fades from the level reached so far.
  if ((_stage == Stage::Attack || _stage == Stage::Decay) && --_gate <= 0) _stage = Stage::Release;
  return _level;
}

void SynthVoice::Render(float* out, int frameCount) {
  const bool filtered = _patch && _patch->filter != SynthPatch::Filter::None;
  const bool dual = _patch && _patch->detune != 0.0f && _patch->wave != SynthPatch::Wave::Noise;
  for (int i = 0; i < frameCount && _stage != Stage::Idle; ++i) {
    if (--_controlCountdown <= 0) {
      UpdateControl();
      _controlCountdown = kControlFrames;
    }
    float s = Oscillate(_phase, _increment);
    if (dual) s = 0.5f * (s + Oscillate(_phase2, _increment2));
    if (filtered) {
      // v1 is the band-pass and v2 the low-pass output; the high-pass is what remains of the input
      // after both are taken out.
      const float v3 = s - _ic2;
      const float v1 = _a1 * _ic1 + _a2 * v3;
      const float v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
      _ic1 = 2.0f * v1 - _ic1;
      _ic2 = 2.0f * v2 - _ic2;
      switch (_patch->filter) {
        case SynthPatch::Filter::LowPass: s = v2; break;
        case SynthPatch::Filter::HighPass: s = s - _k * v1 - v2; break;
        case SynthPatch::Filter::BandPass: s = v1; break;
        case SynthPatch::Filter::None: break;
      }
    }
    const float v = s * NextEnvelope();
    out[2 * i] += v * _gainLeft;
    out[2 * i + 1] += v * _gainRight;
    ++_age;
  }
}

}  // namespace rw
