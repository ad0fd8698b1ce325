// The mode of the next run of the play scene: stage select and the top menu set it before they load
// "TestLevel", and the level manager reads it when it sets the level up.
#pragma once

namespace rw {

struct TestLevelMode {
  enum class Mode { Normal, Challenge };
  static inline Mode s_mode = Mode::Normal;
};

}  // namespace rw
