// The text table: every displayed text by key, in Japanese and English.
#pragma once

#include <array>

#include "game/controller/ExcelSheet.h"

namespace rw {

class LocalizedTextExcelData {
 public:
  struct Param {
    std::string key;
    std::string Japanese;
    std::string English;

    static constexpr auto Columns() {
      using C = TableColumn<Param>;
      return std::array{
          C{"key", &Param::key},
          C{"Japanese", &Param::Japanese},
          C{"English", &Param::English},
      };
    }
  };
  using Sheet = ExcelSheet<Param>;

  std::vector<Sheet> sheets;
};

}  // namespace rw
