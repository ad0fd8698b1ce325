// Reading the [online] table of the settings file.
#include "backend/OnlineSettings.h"

#include "backend/SettingsFile.h"

namespace rw {

// Reads four keys of one table over the struct's defaults, so a key that is missing or refused
// leaves its field as it was, and replaces the caller's notes rather than adding to them.
OnlineSettings OnlineSettings::Load(const std::filesystem::path& file, std::vector<std::string>* notes) {
  OnlineSettings settings;
  SettingsFile online(file, "online");
  online.ReadText("server_url", settings.serverUrl);
  online.ReadText("app_id", settings.appId);
  online.ReadText("register_pass", settings.registerPass);
  online.ReadWhole("timeout_seconds", 1, 600, settings.timeoutSeconds);
  if (notes) *notes = online.Notes();
  return settings;
}

}  // namespace rw
