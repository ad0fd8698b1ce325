// The game's one writer of the engine's time scale and fixed step: play frozen (0) or running (1),
// slow motion, and the pauses the menus take and give back. Every other game file asks it.
#pragma once

namespace rw {

class GameClock {
 public:
  static void SetScale(float scale);
  static void SetFixedStep(float seconds);
  static float Scale();
  static float FixedStep();
  // Play is frozen: the runner and the enemies hold still.
  static bool IsFrozen();
};

}  // namespace rw
