// The challenge table: one row per difficulty cycle, keyed 0 to N - 1 in list order.
#pragma once

#include <array>

#include "game/controller/ExcelSheet.h"

namespace rw {

// Holds the challenge settings as sheets of typed rows. The row type describes its own layout:
// Columns() pairs a text name with a pointer to each member, which gives generic table code a way
// to reach the fields by name.
class ChallengeModeData {
 public:
  struct Param {
    int Cycle = 0;
    float Time = 0;
    float TimeToMaxParam = 0;
    float CreateEnemiesInterval = 0;
    float MaxCreateEnemiesInterval = 0;
    int EnemyNumsInOneGroup = 0;
    int MaxEnemyNumsInOneGroup = 0;
    float EnemyPathSpeed = 0;
    float MaxEnemyPathSpeed = 0;
    float EnemyBaseSpeed = 0;
    float MaxEnemyBaseSpeed = 0;
    float EnemyRed = 0;
    float EnemyYellow = 0;
    float EnemyBlue = 0;
    float Item_Flush = 0;
    int RedLevel = 0;
    int YellowLevel = 0;
    int BGMTYpe = 0;

    // Nothing derives this list from the members, so a new field needs its own entry; one left out
    // still compiles.
    static constexpr auto Columns() {
      using C = TableColumn<Param>;
      // The array's length is deduced from its entries, which must share one type, so int and
      // float members alike are wrapped in C.
      return std::array{
          C{"Cycle", &Param::Cycle},
          C{"Time", &Param::Time},
          C{"TimeToMaxParam", &Param::TimeToMaxParam},
          C{"CreateEnemiesInterval", &Param::CreateEnemiesInterval},
          C{"MaxCreateEnemiesInterval", &Param::MaxCreateEnemiesInterval},
          C{"EnemyNumsInOneGroup", &Param::EnemyNumsInOneGroup},
          C{"MaxEnemyNumsInOneGroup", &Param::MaxEnemyNumsInOneGroup},
          C{"EnemyPathSpeed", &Param::EnemyPathSpeed},
          C{"MaxEnemyPathSpeed", &Param::MaxEnemyPathSpeed},
          C{"EnemyBaseSpeed", &Param::EnemyBaseSpeed},
          C{"MaxEnemyBaseSpeed", &Param::MaxEnemyBaseSpeed},
          C{"EnemyRed", &Param::EnemyRed},
          C{"EnemyYellow", &Param::EnemyYellow},
          C{"EnemyBlue", &Param::EnemyBlue},
          C{"Item_Flush", &Param::Item_Flush},
          C{"RedLevel", &Param::RedLevel},
          C{"YellowLevel", &Param::YellowLevel},
          C{"BGMTYpe", &Param::BGMTYpe},
      };
    }
  };
  using Sheet = ExcelSheet<Param>;

  // Empty until filled, so check before taking the first sheet.
  std::vector<Sheet> sheets;
};

}  // namespace rw
