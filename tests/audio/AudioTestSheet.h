// Shared fixture for the audio tests: the shipped cue sheet, loaded once.
#pragma once

#include <stdexcept>
#include <string>

#include "audio/CueSheet.h"

namespace rw::test {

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
