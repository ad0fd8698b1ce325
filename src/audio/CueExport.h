// Offline rendering of one cue, alone and without the mix bus, to samples or a 16-bit WAV file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rw {

class CueSheet;
struct Cue;

class CueExport {
 public:
  // Interleaved stereo 48 kHz: a one-shot cue whole, a looping cue for `loops` passes.
  static std::vector<float> Render(const CueSheet& sheet, const Cue& cue, int loops = 2);
  // False with the reason in error (unknown cue, unwritable path).
  static bool RenderCueToWav(const CueSheet& sheet, std::string_view cueName, const std::string& path,
                             std::string& error, int loops = 2);
};

}  // namespace rw
