// The house adverts' settings, from the [adverts] table of "settings.toml" in the save folder:
// the game's identifier, whether adverts are on and ready, how often one fails, how long one runs,
// and the results headless runs answer with. What cannot be read keeps its default, and the reason
// is noted.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "backend/AdvertService.h"

namespace rw {

struct AdvertSettings {
  static constexpr const char* kFileName = "settings.toml";
  // Overrides headless_results: a comma-separated list such as "skipped,finished".
  static constexpr const char* kResultsEnvironmentVariable = "RINGWASH_ADVERT_RESULTS";

  std::string gameId = "ringwash";
  bool enabled = true;     // false: the service reports itself unsupported
  bool ready = true;       // false: no placement is ever ready
  double failureRate = 0;  // 0..1: chance that a shown advert fails before it starts
  double seconds = 5;      // length of one advert, 1..60
  // Headless runs: the answer to each Show in turn; the last one repeats.
  std::vector<AdvertService::ShowResult> headlessResults{AdvertService::ShowResult::Finished};

  // Reads the file (a missing file is not an error). Every value that is not there or not valid
  // keeps its default; `notes` gets "FILE: line N: reason" for each one refused.
  static AdvertSettings Load(const std::filesystem::path& file, std::vector<std::string>* notes = nullptr);
  // "failed", "skipped", "finished" (any case) separated by commas; false on an unknown word.
  static bool ParseResults(std::string_view text, std::vector<AdvertService::ShowResult>& into);
};

}  // namespace rw
