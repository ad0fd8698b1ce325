// Reading the [online] table of the settings file with toml++.
#include "backend/OnlineSettings.h"

#include <sstream>

#include <toml++/toml.h>

namespace rw {

OnlineSettings OnlineSettings::Load(const std::filesystem::path& file, std::string* error) {
  OnlineSettings settings;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return settings;
  const auto fail = [&](const std::string& why) {
    if (error) *error = file.string() + ": " + why;
    return OnlineSettings{};
  };
  toml::table root;
  try {
    root = toml::parse_file(file.string());
  } catch (const toml::parse_error& e) {
    std::ostringstream why;
    why << "line " << e.source().begin.line << ": " << e.description();
    return fail(why.str());
  }
  const toml::table* online = root["online"].as_table();
  if (!online) return settings;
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
