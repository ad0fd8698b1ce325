// The ranking scene "RankingScene": the title ribbon, the board and the leave button.
#pragma once

namespace rw {

class World;

class RankingSceneBuilder {
 public:
  static void Build(World& world);
};

}  // namespace rw
