// The combo table: score multipliers by combo count, rows in ascending order of Combo.
#pragma once

#include <array>

#include "game/controller/ExcelSheet.h"

namespace rw {

class ComboDataExcelData {
 public:
  struct Param {
    int Combo = 0;
    float Score = 0;

    static constexpr auto Columns() {
      using C = TableColumn<Param>;
      return std::array{
          C{"Combo", &Param::Combo},
          C{"Score", &Param::Score},
      };
    }
  };
  using Sheet = ExcelSheet<Param>;

  std::vector<Sheet> sheets;
};

}  // namespace rw
