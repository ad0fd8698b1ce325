// A challenge run's seed, its start and its end as the world outside the game sees them: the level
// manager reports, the app's recorder (and a re-play) listens. Also the start parameters a recorded
// run carries (the handedness option, which a replay sets from the record).
#pragma once

#include <cstdint>
#include <functional>

namespace rw {

class RunEvents {
 public:
  struct Start {
    uint32_t seed = 0;
    bool leftHanded = false;
    int language = 0;
  };
  using StartListener = std::function<void(const Start&)>;
  using OverListener = std::function<void(int64_t score)>;

  // The app's listeners (empty functions: none). Tests reset them with empty ones.
  static void SetListeners(StartListener onStart, OverListener onOver);

  // The seed for the next challenge run: the launch seed for the first run after Configure (the
  // command line's, or a headless run's own); later runs draw one from the generator when headless
  // (runs replay exactly) and take the clock's milliseconds otherwise.
  static uint32_t NextChallengeSeed();
  // The handedness and language options as play reads them: the launch settings' (a replay) over
  // the saved ones.
  static bool LeftHanded();
  static int Language();

  // The level manager, once per challenge run: seeded and about to play; and the final score at game over.
  static void Started(const Start& start);
  static void Over(int64_t score);
};

}  // namespace rw
