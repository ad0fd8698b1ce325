// Parsing the settings file with toml++ and checking each value against what it must be.
#include "backend/SettingsFile.h"

#include <sstream>

namespace rw {
namespace {

// Parses a TOML file once, picks one table from it and hands out its values by kind. The
// constructor notes a file it cannot parse or a table of the wrong kind and goes on without a
// table. Each Read method returns quietly when its key is absent, and calls Refuse when the value
// has the wrong kind or range. Either way the caller's variable keeps what it held, so callers put
// their defaults there before reading.
std::string Where(const std::string& file, const toml::source_region& at) {
  std::ostringstream where;
  where << file;
  if (at.begin.line > 0) where << ": line " << at.begin.line;
  return where.str();
}

template <class Number>
std::string Range(Number low, Number high) {
  std::ostringstream range;
  range << low << " to " << high;
  return range.str();
}

}  // namespace

SettingsFile::SettingsFile(const std::filesystem::path& file, std::string_view table)
    : _file(file.string()), _tableName(table) {
  std::error_code ec;
  // A missing file is normal and leaves no note; a folder of that name gets one below. The
  // error_code overloads report failures without throwing.
  if (!std::filesystem::exists(file, ec)) return;
  if (!std::filesystem::is_regular_file(file, ec)) {
    _notes.push_back(_file + ": is not a file; the defaults are used");
    return;
  }
  try {
    _root = toml::parse_file(_file);
  } catch (const toml::parse_error& e) {
    _notes.push_back(Where(_file, e.source()) + ": " + std::string(e.description()) + "; the defaults are used");
    return;
  }
  const toml::node* found = _root.get(table);
  if (!found) return;
  // Null when the name holds something else, as in "online = 5". Otherwise it points into _root,
  // which must stay unchanged for as long as the table is read.
  _table = found->as_table();
  if (!_table)
    _notes.push_back(Where(_file, found->source()) + ": " + _tableName + " must be a table; the defaults are used");
}

const toml::node* SettingsFile::Find(std::string_view key) const { return _table ? _table->get(key) : nullptr; }

void SettingsFile::Refuse(const toml::node& node, std::string_view key, std::string_view expected) {
  _notes.push_back(Where(_file, node.source()) + ": " + _tableName + "." + std::string(key) + " " +
                   std::string(expected) + "; its default is used");
}

void SettingsFile::ReadText(std::string_view key, std::string& into, bool allowEmpty) {
  const toml::node* node = Find(key);
  if (!node) return;
  const std::optional<std::string> text = node->is_string() ? node->value<std::string>() : std::nullopt;
  if (!text || (!allowEmpty && text->empty()))
    return Refuse(*node, key, allowEmpty ? "must be a string" : "must be a non-empty string");
  into = *text;
}

void SettingsFile::ReadFlag(std::string_view key, bool& into) {
  const toml::node* node = Find(key);
  if (!node) return;
  if (!node->is_boolean()) return Refuse(*node, key, "must be true or false");
  into = *node->value<bool>();
}

void SettingsFile::ReadWhole(std::string_view key, int low, int high, int& into) {
  const toml::node* node = Find(key);
  if (!node) return;
  // The kind is tested first because value() converts where it can, and 15.0 would otherwise pass
  // as 15.
  const std::optional<int64_t> value = node->is_integer() ? node->value<int64_t>() : std::nullopt;
  // Compared while still 64 bits wide: 4294967311 is refused here, whereas cast to a 32-bit int
  // first it would turn into 15.
  if (!value || *value < low || *value > high)
    return Refuse(*node, key, "must be a whole number from " + Range(low, high));
  into = static_cast<int>(*value);
}

void SettingsFile::ReadNumber(std::string_view key, double low, double high, double& into) {
  const toml::node* node = Find(key);
  if (!node) return;
  // Whole numbers are accepted too, so a file may say 1 instead of 1.0.
  const std::optional<double> value =
      node->is_floating_point() || node->is_integer() ? node->value<double>() : std::nullopt;
  // Written as !(in range) so that nan is refused too.
  if (!value || !(*value >= low && *value <= high))
    return Refuse(*node, key, "must be a number from " + Range(low, high));
  into = *value;
}

void SettingsFile::ReadTextList(std::string_view key, const std::function<bool(const std::vector<std::string>&)>& take,
                                std::string_view expected) {
  const toml::node* node = Find(key);
  if (!node) return;
  std::vector<std::string> texts;
  const toml::array* list = node->as_array();
  if (list)
    for (const toml::node& item : *list) {
      // One item that is not a string refuses the whole list, so take never sees part of one.
      if (!item.is_string()) return Refuse(*node, key, expected);
      texts.push_back(*item.value<std::string>());
    }
  // take runs only for an array, which may be empty, and returns false to have the list refused.
  if (!list || !take(texts)) Refuse(*node, key, expected);
}

}  // namespace rw
