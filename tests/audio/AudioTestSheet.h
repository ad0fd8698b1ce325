// Shared fixtures for the audio tests: the game's cue sheet, loaded once, and small sheet files.
#pragma once

#include <filesystem>
#include <fstream>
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

// Writes text to a fresh file under the temp folder and returns its path.
inline std::string WriteTempFile(const std::string& name, const std::string& text) {
  const auto dir = std::filesystem::temp_directory_path() / "ringwash_audio_tests";
  std::filesystem::create_directories(dir);
  const auto path = (dir / name).string();
  std::ofstream(path) << text;
  return path;
}

}  // namespace rw::test
