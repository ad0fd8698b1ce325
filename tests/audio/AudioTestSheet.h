// Shared fixture for the audio tests: the shipped cue sheet, loaded once.
#pragma once

#include <stdexcept>
#include <string>

#include "audio/CueSheet.h"

namespace rw::test {

// Numbers of shipped cues the audio tests play: one-shots of several voice limits and a loop.
namespace ShippedCue {
constexpr int kUiPush = 7;
constexpr int kStageClearAll = 31;  // music
constexpr int kClean = 43;
constexpr int kExplosion = 52;
constexpr int kAlart = 53;
constexpr int kStart = 58;
}  // namespace ShippedCue

// The shipped cue sheet, loaded (and rendered) once for the whole test program.
inline const CueSheet& GameSheet() {
  static const CueSheet sheet = [] {
    std::string error;
    auto loaded = CueSheet::LoadDirectory(CueSheet::DefaultDirectory(), error);
    if (!loaded) throw std::runtime_error(error);
    return std::move(*loaded);
  }();
  return sheet;
}

}  // namespace rw::test
