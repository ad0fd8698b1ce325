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

  // When one-shot cues are rendered: all at load, or each when it first plays (a sheet nobody hears
  // needs only the lengths of the cues a run plays, and rendering is most of loading).
  enum class Baking { AtLoad, OnFirstPlay };

  // Every .toml file of the folder (in name order), holding every required cue. On failure: nullopt
  // and error reads "file:line: reason".
  static std::optional<CueSheet> LoadDirectory(const std::string& directory, std::string& error,
                                               std::span<const RequiredCue> required = {},
                                               Baking baking = Baking::AtLoad);
  // The same for explicit files.
  static std::optional<CueSheet> LoadFiles(const std::vector<std::string>& files, std::string& error,
                                           std::span<const RequiredCue> required = {},
                                           Baking baking = Baking::AtLoad);
  // The shipped cue sheet: data/audio of the data root.
  static std::string DefaultDirectory();

  const Cue* FindByNumber(int number) const;
  const Cue* FindByName(std::string_view name) const;
  const std::vector<Cue>& Cues() const { return _cues; }
  const std::vector<SynthPatch>& Patches() const { return _patches; }
  const std::vector<std::string>& Categories() const { return _categories; }
  int CategoryIndex(std::string_view name) const;
  // Renders a cue of this sheet left for its first play (the same PCM as at load); nothing for one
  // already rendered. Its PCM and length are valid after this.
  void BakeIfPending(const Cue& cue) const;

 private:
  friend class CueSheetParser;
  void Bake();
  void Index();

  // Mutable for BakeIfPending only: a cue's PCM is made once, the same whenever it is made.
  mutable std::vector<Cue> _cues;
  mutable std::vector<bool> _pending;  // by index into _cues: one-shots not yet rendered
  std::vector<SynthPatch> _patches;
  std::vector<std::string> _categories{std::string(kCategorySE), std::string(kCategoryBGM)};
  std::vector<int> _byNumber;  // cue number -> index into _cues, -1 when absent
};

}  // namespace rw
