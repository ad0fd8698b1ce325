// The stage select scene "StageSelect": the world list, the continue counter and the message box.
#pragma once

namespace rw {

class World;

class StageSelectScene {
 public:
  static void Build(World& world);
};

}  // namespace rw
