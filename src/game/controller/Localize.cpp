// The localized text lookup.
#include "game/controller/Localize.h"

namespace rw {

namespace {
// Finds a text by scanning the first sheet of the bound table for the key, then picking the column
// of the language. The language callback runs at lookup time, so a changed setting shows on the
// next call.
const LocalizedTextExcelData* s_table = nullptr;
std::function<int()> s_language;
}  // namespace

const std::string Localize::kNotFound = "NOT FOUND.";
const std::string Localize::kUnexpectedLanguage = "UNEXPECTED LANGUAGE";

void Localize::Bind(const LocalizedTextExcelData* table, std::function<int()> language) {
  s_table = table;
  s_language = std::move(language);
}

const std::string& Localize::GetText(std::string_view key) {
  if (!s_table || s_table->sheets.empty()) return kNotFound;
  return GetText(*s_table, s_language ? s_language() : static_cast<int>(Language::Japanese), key);
}

const std::string& Localize::GetText(const LocalizedTextExcelData& table, int language, std::string_view key) {
  if (table.sheets.empty()) return kNotFound;
  for (const auto& row : table.sheets.front().list) {
    if (row.key != key) continue;
    switch (language) {
      case static_cast<int>(Language::Japanese): return row.Japanese;
      case static_cast<int>(Language::English): return row.English;
      // Reached only after the key matched: an absent key gives kNotFound whatever the language
      // is.
      default: return kUnexpectedLanguage;
    }
  }
  return kNotFound;
}

}  // namespace rw
