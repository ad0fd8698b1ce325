// Parsing the settings file with toml++.
#include "backend/SettingsFile.h"

#include <sstream>

namespace rw {

std::optional<toml::table> SettingsFile::ReadTable(const std::filesystem::path& file, std::string_view table,
                                                   std::string* error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return toml::table{};
  toml::table root;
  try {
    root = toml::parse_file(file.string());
  } catch (const toml::parse_error& e) {
    if (error) {
      std::ostringstream why;
      why << file.string() << ": line " << e.source().begin.line << ": " << e.description();
      *error = why.str();
    }
    return std::nullopt;
  }
  if (const toml::table* found = root[table].as_table()) return *found;
  return toml::table{};
}

}  // namespace rw
