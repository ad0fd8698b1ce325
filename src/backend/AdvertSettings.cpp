// Reading the [adverts] table of the settings file with toml++.
#include "backend/AdvertSettings.h"

#include <algorithm>
#include <cctype>

#include "backend/SettingsFile.h"

namespace rw {
namespace {

std::string Lower(std::string_view text) {
  std::string out;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c)))
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool AdvertSettings::ParseResults(std::string_view text, std::vector<AdvertService::ShowResult>& into) {
  std::vector<AdvertService::ShowResult> results;
  size_t start = 0;
  while (start <= text.size()) {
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

AdvertSettings AdvertSettings::Load(const std::filesystem::path& file, std::string* error) {
  AdvertSettings settings;
  const auto fail = [&](const std::string& why) {
    if (error) *error = file.string() + ": " + why;
    return AdvertSettings{};
  };
  const std::optional<toml::table> found = SettingsFile::ReadTable(file, "adverts", error);
  if (!found) return AdvertSettings{};
  const toml::table* adverts = &*found;
  const auto flag = [&](const char* key, bool& into) {
    const toml::node* node = adverts->get(key);
    if (!node) return true;
    if (!node->is_boolean()) return false;
    into = node->value<bool>().value_or(into);
    return true;
  };
  // Whole numbers are accepted where a fraction is asked for.
  const auto number = [&](const char* key, double low, double high, double& into) {
    const toml::node* node = adverts->get(key);
    if (!node) return true;
    const std::optional<double> value = node->value<double>();
    if (!(node->is_floating_point() || node->is_integer()) || !value || *value < low || *value > high) return false;
    into = *value;
    return true;
  };
  if (const toml::node* id = adverts->get("game_id")) {
    if (!id->is_string() || id->value<std::string>().value_or("").empty())
      return fail("adverts.game_id must be a non-empty string");
    settings.gameId = *id->value<std::string>();
  }
  if (!flag("enabled", settings.enabled)) return fail("adverts.enabled is not true or false");
  if (!flag("ready", settings.ready)) return fail("adverts.ready is not true or false");
  if (!number("failure_rate", 0, 1, settings.failureRate))
    return fail("adverts.failure_rate must be a number from 0 to 1");
  if (!number("seconds", 1, 60, settings.seconds)) return fail("adverts.seconds must be a number from 1 to 60");
  if (const toml::node* results = adverts->get("headless_results")) {
    const toml::array* list = results->as_array();
    std::string joined;
    if (list)
      for (const toml::node& item : *list) {
        if (!item.is_string()) {
          list = nullptr;
          break;
        }
        joined += (joined.empty() ? "" : ",") + *item.value<std::string>();
      }
    if (!list || !ParseResults(joined, settings.headlessResults))
      return fail("adverts.headless_results must be a list of \"failed\", \"skipped\" or \"finished\"");
  }
  return settings;
}

}  // namespace rw
