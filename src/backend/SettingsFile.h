// Reads one table of the settings file (settings.toml in the save folder) value by value. The file is
// the player's to edit, so nothing in it stops the game: a value that is absent, of the wrong kind or
// out of range keeps its embedded default, and each one refused leaves a note naming file, line and
// reason.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <toml++/toml.h>

namespace rw {

class SettingsFile {
 public:
  // A missing file or table reads as empty; so does a file that cannot be read or parsed, with one note.
  SettingsFile(const std::filesystem::path& file, std::string_view table);
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  // Each sets `into` from table.key when the value is there and fits, else leaves it as it was.
  void ReadText(std::string_view key, std::string& into, bool allowEmpty = true);
  void ReadFlag(std::string_view key, bool& into);
  void ReadWhole(std::string_view key, int low, int high, int& into);
  // Whole numbers are accepted where a fraction is asked for.
  void ReadNumber(std::string_view key, double low, double high, double& into);
  // A list of strings; `take` stores them and returns false when it refuses them, and `expected`
  // then says what the value must be.
  void ReadTextList(std::string_view key, const std::function<bool(const std::vector<std::string>&)>& take,
                    std::string_view expected);

  // "FILE: line N: reason; ..." for every value, or the whole file, that fell back to defaults, in
  // the order they were read.
  const std::vector<std::string>& Notes() const { return _notes; }

 private:
  const toml::node* Find(std::string_view key) const;
  void Refuse(const toml::node& node, std::string_view key, std::string_view expected);

  std::string _file;
  std::string _tableName;
  toml::table _root;  // kept whole: a copied table loses the lines its values came from
  const toml::table* _table = nullptr;
  std::vector<std::string> _notes;
};

}  // namespace rw
