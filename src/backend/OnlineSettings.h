// The online settings of the game, from the [online] table of "settings.toml" in the save folder:
// which ranking server to use (none: the embedded one), its application id, the request time-out and
// the account password prefix. What cannot be read keeps its default, and the reason is noted.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rw {

struct OnlineSettings {
  static constexpr const char* kFileName = "settings.toml";
  static constexpr const char* kDefaultAppId = "ringwash";
  static constexpr int kDefaultTimeoutSeconds = 15;

  std::string serverUrl;  // empty: start the embedded server
  std::string appId = kDefaultAppId;
  int timeoutSeconds = kDefaultTimeoutSeconds;
  // Prefixed to every device's own account secret.
  std::string registerPass = "RingwashPass";

  // Reads the file (a missing file is not an error). Every value that is not there or not valid
  // keeps its default; `notes` gets "FILE: line N: reason" for each one refused.
  static OnlineSettings Load(const std::filesystem::path& file, std::vector<std::string>* notes = nullptr);
};

}  // namespace rw
