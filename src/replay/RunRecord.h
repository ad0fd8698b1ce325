// RunRecord: one challenge run as the simulation saw it (build, seed, start parameters, every input
// by frame, the claimed result), its compact byte form and the decoder's errors. Plain C++ with no
// dependencies: the game, the web build and the ranking server's verifier share it. A record is
// untrusted input: decoding bounds size, frames and counts and never allocates beyond the bytes given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

// One input that reached the simulation, at the start of its frame.
struct RunInput {
  enum class Kind : uint8_t {
    TouchDown, TouchMove, TouchUp,     // finger, x, y
    MouseDown, MouseUp,                // code: button (0 left, 1 right, 2 middle), x, y
    MouseMove,                         // x, y
    KeyDown, KeyUp,                    // code: Key
    FocusLost, FocusGained,
    Pause, Resume,                     // the app went to the background and came back
    Resize,                            // x, y: the new drawable size in pixels
    Continue,                          // a continue taken
    AdvertResult,                      // code: AdvertOutcome
  };
  static constexpr int kKindCount = static_cast<int>(Kind::AdvertResult) + 1;
  enum class Key : uint8_t { Left, Right, Escape, F11, Return, F1 };
  static constexpr int kKeyCount = static_cast<int>(Key::F1) + 1;
  enum class AdvertOutcome : uint8_t { Failed, Skipped, Finished };
  // Positions are fractions of the drawable, 0..kPositionScale, origin top-left, y down: the same
  // record plays on any screen size.
  static constexpr uint32_t kPositionScale = 65535;
  static constexpr int kMouseButtonCount = 3;

  uint32_t frame = 0;
  Kind kind = Kind::TouchDown;
  uint8_t code = 0;
  int64_t finger = 0;
  uint32_t x = 0, y = 0;

  bool operator==(const RunInput&) const = default;
};

struct RunRecord {
  static constexpr uint32_t kFormatVersion = 1;
  // Caps on untrusted records: an hour of play, far more input than a player can make in it.
  static constexpr size_t kMaxBytes = 1 << 20;
  static constexpr uint32_t kMaxFrames = 60 * 60 * 60;
  static constexpr uint32_t kMaxInputs = 1 << 18;
  static constexpr size_t kMaxBuildIdChars = 64;
  static constexpr uint32_t kMaxScreenSide = 16384;

  enum class Mode : uint8_t { Stage, Challenge };

  uint32_t version = kFormatVersion;
  std::string build;  // lower-case hex, an even number of digits (SimulationBuildId())
  uint32_t seed = 0;  // the generator's seed at the run's start
  Mode mode = Mode::Challenge;
  uint32_t stage = 0;  // stage mode: the stage index
  bool leftHanded = false;  // the player's option: the left half of the screen runs forward
  uint8_t language = 0;     // the texts' language (captions' lengths time the start of play)
  uint32_t screenWidth = 0, screenHeight = 0;  // drawable pixels at the start (1..kMaxScreenSide)
  int64_t score = 0;    // claimed: the final score as the client saw it
  uint32_t frames = 0;  // claimed: frames from the start to the end of the run
  std::vector<RunInput> inputs;  // in frame order; every frame below `frames`

  bool operator==(const RunRecord&) const = default;
};

enum class RecordError : uint8_t {
  None,
  TooLarge,            // more than kMaxBytes
  BadMagic,            // not a run record
  UnsupportedVersion,  // a format this build cannot read
  Truncated,           // ends inside a field
  BadValue,            // a field out of its range (kind, key, position, build id, screen size...)
  TooManyFrames,       // frames above kMaxFrames
  TooManyInputs,       // more inputs than kMaxInputs or than the bytes can hold
  InputOutOfOrder,     // an input before the previous one, or at or after the run's last frame
  TrailingBytes,       // bytes after the last input
  Unreadable,          // the file could not be opened or read
};

// The verifier's reason key: "malformed-record", "record-too-large", "too-many-frames" or
// "unsupported-version" (and "unreadable-record" for a file that cannot be read).
std::string_view RecordErrorReason(RecordError error);

struct RecordProblem {
  RecordError error = RecordError::None;
  std::string message;  // for logs and people: what is wrong and at which byte
};

// The record's bytes, or empty with `problem` set when the record itself breaks the format's rules
// (inputs out of order, a value out of range, past a cap).
std::vector<uint8_t> EncodeRunRecord(const RunRecord& record, RecordProblem& problem);
// False with `problem` set for anything but a whole, valid record; `out` is then unspecified.
bool DecodeRunRecord(std::span<const uint8_t> bytes, RunRecord& out, RecordProblem& problem);

// Reads a record file (or "-": stdin), at most kMaxBytes + 1 bytes of it: false with `problem` set
// when it cannot be read, is too large or does not decode.
bool ReadRunRecordFile(const std::string& path, RunRecord& out, RecordProblem& problem);
// Writes the record beside the target and renames it into place, so a reader never sees half a file.
bool WriteRunRecordFile(const std::string& path, const RunRecord& record, std::string& error);

}  // namespace rw
