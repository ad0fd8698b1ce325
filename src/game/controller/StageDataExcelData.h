// The stage table: one row per stage index (world x 3 + stage in world).
#pragma once

#include <array>

#include "game/controller/ExcelSheet.h"

namespace rw {

// Describes the stage table as sheets of typed rows: Param holds one row, and Columns ties each
// column name to the member that receives it, so generic table code can work without knowing the
// fields.
class StageDataExcelData {
 public:
  struct Param {
    int Stage = 0;
    float MaxTime = 0;
    float CreateEnemiesInterval = 0;
    int EnemyNumsInOneGroup = 0;
    float EnemyPathSpeed = 0;
    float EnemyBaseSpeed = 0;
    float EnemyRed = 0;
    float EnemyYellow = 0;
    float EnemyBlue = 0;
    float Item_Flush = 0;
    bool IsRespawnStage = false;
    int RandomSeed = 0;
    int RedLevel = 0;
    int YellowLevel = 0;
    int BGType = 0;
    float ClearScore = 0;

    // A new member needs an entry here as well, or no column name is tied to it. The entries share
    // the type C although the members are int, float and bool, because std::array deduces one
    // element type for them all.
    static constexpr auto Columns() {
      using C = TableColumn<Param>;
      return std::array{
          C{"Stage", &Param::Stage},
          C{"MaxTime", &Param::MaxTime},
          C{"CreateEnemiesInterval", &Param::CreateEnemiesInterval},
          C{"EnemyNumsInOneGroup", &Param::EnemyNumsInOneGroup},
          C{"EnemyPathSpeed", &Param::EnemyPathSpeed},
          C{"EnemyBaseSpeed", &Param::EnemyBaseSpeed},
          C{"EnemyRed", &Param::EnemyRed},
          C{"EnemyYellow", &Param::EnemyYellow},
          C{"EnemyBlue", &Param::EnemyBlue},
          C{"Item_Flush", &Param::Item_Flush},
          C{"IsRespawnStage", &Param::IsRespawnStage},
          C{"RandomSeed", &Param::RandomSeed},
          C{"RedLevel", &Param::RedLevel},
          C{"YellowLevel", &Param::YellowLevel},
          C{"BGType", &Param::BGType},
          C{"ClearScore", &Param::ClearScore},
      };
    }
  };
  using Sheet = ExcelSheet<Param>;

  std::vector<Sheet> sheets;
};

}  // namespace rw
