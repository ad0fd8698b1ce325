// A challenge run's seed, its start and its end as the world outside the game sees them: the level
// manager reports, the app's recorder (and a re-play) listens. Also the start parameters a recorded
// run carries (the handedness option, which a replay sets from the record), the run ticket a server
// gave for the next run (its seed wins over every other), and the finished run's record for its upload.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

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
  // A server's run ticket: its opaque id and the seed the run must be played from.
  struct Ticket {
    std::string id;
    uint32_t seed = 0;
  };
  // The app's recorder: the build id its records carry, and the encoded record of the run that
  // ended last (empty when there is none to send: still running, too many inputs, a replay).
  struct Recording {
    std::string build;
    std::function<std::string()> finishedRecord;
  };

  // The app's listeners (empty functions: none). Tests reset them with empty ones; new listeners
  // also forget any ticket held.
  static void SetListeners(StartListener onStart, OverListener onOver);
  // Set by the app; without one (a test's world, the verifier) no ticket is asked for.
  static void SetRecording(Recording recording);
  static const Recording& CurrentRecording();

  // A ticket for the next challenge run; a run that starts without one is a local run.
  static void OfferTicket(Ticket ticket);
  // The ticket the current (or last finished) run was seeded from, until it is spent.
  static const std::optional<Ticket>& RunTicket();
  static void SpendRunTicket();

  // The seed for the next challenge run: an offered ticket's (the ticket becomes the run's; the launch
  // seed is used up all the same); else the launch seed for the first run after Configure (the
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
