// The score-constants table: base scores of each catch and clean, and the flush water's rate.
#pragma once

#include <array>

#include "game/controller/ExcelSheet.h"

namespace rw {

class GameDataExcelData {
 public:
  struct Param {
    float RedVirusScore = 0;
    float YellowVirusScore = 0;
    float BlueVirusScore = 0;
    float WallScore = 0;
    float FlushScoreRate = 0;

    static constexpr auto Columns() {
      using C = TableColumn<Param>;
      return std::array{
          C{"RedVirusScore", &Param::RedVirusScore},
          C{"YellowVirusScore", &Param::YellowVirusScore},
          C{"BlueVirusScore", &Param::BlueVirusScore},
          C{"WallScore", &Param::WallScore},
          C{"FlushScoreRate", &Param::FlushScoreRate},
      };
    }
  };
  using Sheet = ExcelSheet<Param>;

  std::vector<Sheet> sheets;
};

}  // namespace rw
