// The recorder's frame buffer and the run's storage.
#include "replay/RunRecorder.h"

namespace rw {

RunRecorder::RunRecorder() { _run.inputs.reserve(kReservedInputs); }

void RunRecorder::BeginFrame(long frame) {
  _currentFrame = frame;
  _frameCount = 0;
}

void RunRecorder::Note(RunInput input) {
  input.frame = static_cast<uint32_t>(_currentFrame);
  if (_frameCount == _frame.size()) {
    _full = _full || _recording;
    return;
  }
  _frame[_frameCount++] = input;
  if (_recording) Append(input);
}

void RunRecorder::Start(const RunRecord& header) {
  // Moved out first, since assigning the header would otherwise replace the inputs and could lose
  // the reserved capacity.
  std::vector<RunInput> storage = std::move(_run.inputs);
  storage.clear();  // keeps the reserved storage
  _run = header;
  _run.inputs = std::move(storage);
  _run.score = 0;
  _run.frames = 0;
  // Append reads the start frame and the full flag, so both are set before the loop below replays
  // this frame's earlier inputs.
  _startFrame = _currentFrame;
  _full = false;
  _recording = true;
  for (size_t i = 0; i < _frameCount; ++i) Append(_frame[i]);
}

void RunRecorder::Finish(int64_t score) {
  if (!_recording) return;
  _recording = false;
  _run.score = score;
  // Counts both end frames: a run from frame 100 to 102 has 3, so its last inputs, at frame 2,
  // stay below the total.
  _run.frames = static_cast<uint32_t>(_currentFrame - _startFrame + 1);
}

void RunRecorder::Append(RunInput input) {
  if (_full) return;
  if (_run.inputs.size() >= RunRecord::kMaxInputs) {
    _full = true;
    return;
  }
  // Changes only the by-value copy; the frame buffer keeps absolute numbers, so another Start in
  // the same frame rebases them correctly.
  input.frame -= static_cast<uint32_t>(_startFrame);
  _run.inputs.push_back(input);
}

}  // namespace rw
