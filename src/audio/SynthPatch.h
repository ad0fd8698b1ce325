// One instrument of the synthesizer: oscillator, envelope, pitch sweep, vibrato and filter settings.
#pragma once

#include <cstdint>

namespace rw {

struct SynthPatch {
  enum class Wave : uint8_t { Sine, Square, Triangle, Saw, Noise };
  enum class Filter : uint8_t { None, LowPass, HighPass, BandPass };

  Wave wave = Wave::Square;
  float duty = 0.5f;      // square pulse width
  float detune = 0.0f;    // cents of a second oscillator; 0 = a single oscillator
  float attack = 0.002f;  // seconds, linear rise
  float decay = 0.1f;     // seconds to settle on the sustain level
  float sustain = 0.7f;
  float release = 0.08f;  // seconds to fade after the gate closes
  float volume = 0.5f;
  float pan = 0.0f;        // -1 left .. 1 right
  float sweep = 0.0f;      // semitones the pitch glides by ...
  float sweepTime = 0.1f;  // ... over this many seconds
  float vibratoRate = 0.0f;   // Hz
  float vibratoDepth = 0.0f;  // semitones
  float vibratoDelay = 0.0f;  // seconds before vibrato starts
  Filter filter = Filter::None;
  float cutoff = 8000.0f;
  float cutoffEnd = -1.0f;  // < 0: the cutoff stays put
  float cutoffTime = 0.2f;
  float resonance = 0.7f;   // filter Q
  float noiseRate = 0.0f;   // sample-and-hold rate of noise in Hz; 0 = white
};

}  // namespace rw
