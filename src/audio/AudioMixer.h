// The engine-side mixer's exposed parameters ("SEVol", "BGMVol"), in decibels. They attenuate the
// engine's own clip sources; cue players follow the middleware categories instead.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rw {

class AudioMixer {
 public:
  static constexpr std::string_view kSEVolume = "SEVol";
  static constexpr std::string_view kBGMVolume = "BGMVol";

  AudioMixer() : _parameters{{std::string(kSEVolume), 0.0f}, {std::string(kBGMVolume), 0.0f}} {}

  // False for a name that is not exposed (nothing changes).
  bool SetFloat(std::string_view name, float decibels) {
    for (auto& p : _parameters) {
      if (p.first == name) {
        p.second = decibels;
        return true;
      }
    }
    return false;
  }
  bool GetFloat(std::string_view name, float& decibels) const {
    for (const auto& p : _parameters) {
      if (p.first == name) {
        decibels = p.second;
        return true;
      }
    }
    return false;
  }
  // -1 for a name that is not exposed.
  int IndexOf(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i) {
      if (_parameters[i].first == name) return static_cast<int>(i);
    }
    return -1;
  }
  // The parameter as a linear gain; -80 dB and below is silence.
  float Gain(int index) const {
    const float db = _parameters[static_cast<size_t>(index)].second;
    return db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f);
  }

 private:
  std::vector<std::pair<std::string, float>> _parameters;
};

}  // namespace rw
