// RunRecorder: collects a run's inputs as they reach the simulation, frame by frame, into storage
// reserved up front. A run may begin in the middle of a frame whose inputs were already fed: they
// become the run's first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "replay/RunRecord.h"

namespace rw {

class RunRecorder {
 public:
  // As many inputs as the platform delivers in one frame.
  static constexpr size_t kFrameCapacity = 512;
  // Inputs the run's storage holds before it ever grows (1.5 MB): a finger dragged every frame for
  // 18 minutes. Beyond it the storage doubles, a few times in the longest runs, never per frame.
  static constexpr size_t kReservedInputs = 1 << 16;

  RunRecorder();

  // Every frame, before its inputs; then each input in the order it reached the simulation (its
  // frame is set here). Past kFrameCapacity in one frame an input is dropped and the run marked full.
  void BeginFrame(long frame);
  void Note(RunInput input);

  // The run began in the current frame: `header` without inputs, result or frames (those are the
  // recorder's). Replaces any run before it.
  void Start(const RunRecord& header);
  bool Recording() const { return _recording; }
  // The run held more inputs than a record can: it cannot be recorded whole.
  bool Full() const { return _full; }
  // The run ended in the current frame with this final score.
  void Finish(int64_t score);
  // The run being recorded, or the last finished one.
  const RunRecord& Run() const { return _run; }

 private:
  void Append(RunInput input);

  std::array<RunInput, kFrameCapacity> _frame{};
  size_t _frameCount = 0;
  long _currentFrame = 0;
  long _startFrame = 0;
  RunRecord _run;
  bool _recording = false;
  bool _full = false;
};

}  // namespace rw
