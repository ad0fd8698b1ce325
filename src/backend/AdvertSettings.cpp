// Reading the [adverts] table of the settings file.
#include "backend/AdvertSettings.h"

#include <algorithm>
#include <cctype>

#include "backend/SettingsFile.h"

namespace rw {
namespace {

// Builds the advert settings from the file's table, starting from the defaults. The scripted
// results go through ParseResults, whether they come as a list in the file or as one
// comma-separated text. Lower drops white space anywhere in a word, so " Ski pped" still reads as
// "skipped".
std::string Lower(std::string_view text) {
  std::string out;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool AdvertSettings::ParseResults(std::string_view text, std::vector<AdvertService::ShowResult>& into) {
  // Collected apart, so `into` stays untouched when a later word is unknown.
  std::vector<AdvertService::ShowResult> results;
  size_t start = 0;
  // The <= also reads an empty last word, so "failed," and an empty text are both refused.
  while (start <= text.size()) {
    // Without a further comma the word runs to the end, and start then passes the size and ends
    // the loop.
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string word = Lower(text.substr(start, comma - start));
    if (word == "failed")
      results.push_back(AdvertService::ShowResult::Failed);
    else if (word == "skipped")
      results.push_back(AdvertService::ShowResult::Skipped);
    else if (word == "finished")
      results.push_back(AdvertService::ShowResult::Finished);
    else
      return false;
    start = comma + 1;
  }
  if (results.empty()) return false;
  into = std::move(results);
  return true;
}

AdvertSettings AdvertSettings::Load(const std::filesystem::path& file, std::vector<std::string>* notes) {
  AdvertSettings settings;
  SettingsFile adverts(file, "adverts");
  adverts.ReadText("game_id", settings.gameId, false);
  adverts.ReadFlag("enabled", settings.enabled);
  adverts.ReadFlag("ready", settings.ready);
  adverts.ReadNumber("failure_rate", 0, 1, settings.failureRate);
  adverts.ReadNumber("seconds", 1, 60, settings.seconds);
  adverts.ReadTextList(
      "headless_results",
      [&](const std::vector<std::string>& words) {
        std::string joined;
        for (const std::string& word : words) joined += (joined.empty() ? "" : ",") + word;
        return ParseResults(joined, settings.headlessResults);
      },
      "must be a list of \"failed\", \"skipped\" or \"finished\"");
  // Replaces what the caller's list held before.
  if (notes) *notes = adverts.Notes();
  return settings;
}

}  // namespace rw
