// The verdict on a run record: the record re-played by the game's own simulation without window,
// GL or sound, and its end compared with what the record claims. What ringwash-server --verify
// prints (docs/replays.md, "Verification").
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "replay/RunRecord.h"

namespace rw {

struct VerifyLimits {
  // Frames the re-play may run past the claimed end before it is "not-game-over".
  uint32_t extraFrames = 300;
  // CPU seconds of this process after which the re-play stops ("cpu-budget"); 0: none. The
  // default is some 40 times what an hour of play (the frame cap) takes.
  double cpuSeconds = 0;
  static constexpr double kDefaultCpuSeconds = 120;
};

struct Verdict {
  bool verified = false;
  std::string reason;  // empty when verified
  // What is known: the re-play's score and frames once it ran, else the record's claim.
  std::optional<int64_t> score;
  std::optional<uint32_t> frames;
  std::optional<uint32_t> seed;
  std::optional<std::string> build;

  // One JSON line without its newline: {"verified":true,"score":N,"frames":F,"seed":S,"build":"..."}
  // or {"verified":false,"reason":"...",...}.
  std::string Json() const;
};

// Re-plays a decoded record in this process. The game's data folder must be resolved first
// (DataRoot). The simulation's state is process-wide: one re-play per process (as the server runs
// them) gives a verdict that no earlier run can sway; later ones (the fuzzer) must only end.
Verdict VerifyRecord(const RunRecord& record, const VerifyLimits& limits);

// `--verify FILE [--cpu-seconds S]` (FILE "-" for stdin) from argv[1] on: reads at most the size
// cap, re-plays, prints the verdict's line on stdout (logs go to stderr); 0 when verified, 1 when
// refused, 2 (with a usage line on stderr, nothing on stdout) for bad arguments.
int VerifyCommand(int argc, const char* const* argv);

}  // namespace rw
