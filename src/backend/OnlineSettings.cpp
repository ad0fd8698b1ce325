// Reading the [online] table of the settings file with toml++.
#include "backend/OnlineSettings.h"

#include "backend/SettingsFile.h"

namespace rw {

OnlineSettings OnlineSettings::Load(const std::filesystem::path& file, std::string* error) {
  OnlineSettings settings;
  const auto fail = [&](const std::string& why) {
    if (error) *error = file.string() + ": " + why;
    return OnlineSettings{};
  };
  const std::optional<toml::table> found = SettingsFile::ReadTable(file, "online", error);
  if (!found) return OnlineSettings{};
  const toml::table* online = &*found;
  const auto text = [&](const char* key, std::string& into) {
    const toml::node* node = online->get(key);
    if (!node) return true;
    if (!node->is_string()) return false;
    into = node->value<std::string>().value_or(into);
    return true;
  };
  if (!text("server_url", settings.serverUrl)) return fail("online.server_url is not a string");
  if (!text("app_id", settings.appId)) return fail("online.app_id is not a string");
  if (!text("register_pass", settings.registerPass)) return fail("online.register_pass is not a string");
  if (const toml::node* timeout = online->get("timeout_seconds")) {
    const std::optional<int64_t> seconds = timeout->value<int64_t>();
    if (!timeout->is_integer() || !seconds || *seconds < 1 || *seconds > 600)
      return fail("online.timeout_seconds must be a whole number from 1 to 600");
    settings.timeoutSeconds = static_cast<int>(*seconds);
  }
  return settings;
}

}  // namespace rw
