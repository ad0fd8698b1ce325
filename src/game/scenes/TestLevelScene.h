// The play scene "TestLevel": the arena, the runner, the enemy factory, the flush water, the
// score displays, and the minimal start of play used when the scene is the first one.
#pragma once

#include <nlohmann/json.hpp>

namespace rw {

class World;

class TestLevelScene {
 public:
  static void Build(World& world);
  // The play field's state for a headless probe (nothing outside the play scene).
  static void FillProbe(nlohmann::ordered_json& probe);
};

}  // namespace rw
