// Reads one table of the settings file (settings.toml in the save folder).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <toml++/toml.h>

namespace rw {

class SettingsFile {
 public:
  // The named table; an empty one when the file or the table is absent. Nothing, with `error` set
  // to "FILE: line N: reason", when the file does not parse.
  static std::optional<toml::table> ReadTable(const std::filesystem::path& file, std::string_view table,
                                              std::string* error);
};

}  // namespace rw
