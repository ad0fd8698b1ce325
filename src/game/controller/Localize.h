// Text lookup by key in the saved language, and the refresh rule of localized labels.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/controller/LocalizedTextExcelData.h"

namespace rw {

class Localize {
 public:
  enum class Language { Japanese = 0, English = 1 };

  static const std::string kNotFound;            // "NOT FOUND."
  static const std::string kUnexpectedLanguage;  // "UNEXPECTED LANGUAGE"

  // Where GetText(key) looks: the controller's text table and its saved language.
  static void Bind(const LocalizedTextExcelData* table, std::function<int()> language);

  // The text of the first row with exactly this key, in the saved language.
  static const std::string& GetText(std::string_view key);
  static const std::string& GetText(const LocalizedTextExcelData& table, int language, std::string_view key);

  // When a localized label reads its text again: at creation, and at every enable but the one
  // that follows creation.
  class RenewalRule {
   public:
    bool OnCreated() {
      _needToRenewal = false;
      return true;
    }
    bool OnEnabled() {
      const bool renew = _needToRenewal;
      _needToRenewal = true;
      return renew;
    }

   private:
    bool _needToRenewal = false;
  };
};

}  // namespace rw
