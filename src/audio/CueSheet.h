// The loaded cue sheet: cues by number and by name, their categories and synth patches. Loading
// reads the TOML description under data/audio/ and renders every one-shot cue to PCM.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/Cue.h"
#include "audio/SynthPatch.h"

namespace rw {

// A cue the sheet's user needs: under this number and name (number < 0: by name only). `constant`
// is the user's name for it, quoted when the cue is missing.
struct RequiredCue {
  std::string_view constant;
  int number = -1;
  std::string_view cueName;
};

class CueSheet {
 public:
  static constexpr std::string_view kCategorySE = "SE";
  static constexpr std::string_view kCategoryBGM = "BGM";

  // Every .toml file of the folder (in name order), holding every required cue. On failure: nullopt
  // and error reads "file:line: reason".
  static std::optional<CueSheet> LoadDirectory(const std::string& directory, std::string& error,
                                               std::span<const RequiredCue> required = {});
  // The same for explicit files.
  static std::optional<CueSheet> LoadFiles(const std::vector<std::string>& files, std::string& error,
                                           std::span<const RequiredCue> required = {});
  // The shipped cue sheet: data/audio of the data root.
  static std::string DefaultDirectory();

  const Cue* FindByNumber(int number) const;
  const Cue* FindByName(std::string_view name) const;
  const std::vector<Cue>& Cues() const { return _cues; }
  const std::vector<SynthPatch>& Patches() const { return _patches; }
  const std::vector<std::string>& Categories() const { return _categories; }
  int CategoryIndex(std::string_view name) const;

 private:
  friend class CueSheetParser;
  void Bake();
  void Index();

  std::vector<Cue> _cues;
  std::vector<SynthPatch> _patches;
  std::vector<std::string> _categories{std::string(kCategorySE), std::string(kCategoryBGM)};
  std::vector<int> _byNumber;  // cue number -> index into _cues, -1 when absent
};

}  // namespace rw
