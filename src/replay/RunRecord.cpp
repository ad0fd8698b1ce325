// The record's byte form (docs/replays.md): a header, then the inputs, each a head byte (kind and
// frame step) and its kind's fields as varints, positions as steps from the last pointer position.
#include "replay/RunRecord.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace rw {
namespace {

// Converts a run record to and from a compact byte form and moves that form to and from files. The
// encoder and decoder mirror each other field by field, sharing CheckHeader and the per-kind
// predicates, so a change to one side's order or rules must be made on the other. Both carry a
// running frame and pointer position that start at zero, since each input is stored as a step from
// the one before. Failures go into a RecordProblem, and the file functions wrap the two
// conversions.
constexpr uint8_t kMagic[4] = {'R', 'W', 'R', 'R'};
// The head byte's high nibble holds a frame step of 0..14; 15 says a varint step follows.
constexpr uint32_t kInlineFrameSteps = 15;

// These tests lean on the order of the enum: kinds with a finger come first, then the other kinds
// with a position, up to MouseMove. The same numbers are written into the head byte, so reordering
// kinds changes both the tests and the format.
bool HasFinger(RunInput::Kind kind) { return kind <= RunInput::Kind::TouchUp; }
bool HasPosition(RunInput::Kind kind) { return kind <= RunInput::Kind::MouseMove; }
bool HasButton(RunInput::Kind kind) { return kind == RunInput::Kind::MouseDown || kind == RunInput::Kind::MouseUp; }
bool HasKey(RunInput::Kind kind) { return kind == RunInput::Kind::KeyDown || kind == RunInput::Kind::KeyUp; }

// Folds the sign into the lowest bit so that small steps either way stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Values from -64 to 63 therefore fit one varint byte. The right shift gives
// all ones for a negative value, which flips the other bits.
uint64_t ZigZag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t UnZigZag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Describe(const char* what, size_t offset) { return std::string(what) + " at byte " + std::to_string(offset); }

// What one input's code may be for its kind.
bool CodeInRange(const RunInput& in) {
  if (HasButton(in.kind)) return in.code < RunInput::kMouseButtonCount;
  if (HasKey(in.kind)) return in.code < RunInput::kKeyCount;
  if (in.kind == RunInput::Kind::AdvertResult) return in.code <= static_cast<uint8_t>(RunInput::AdvertOutcome::Finished);
  // Kinds without a code must hold 0, because the encoder doesn't write the field and a different
  // value would be lost.
  return in.code == 0;
}

// Takes 64 bits so the decoder can test a raw varint before narrowing it.
bool ScreenSideInRange(uint64_t side) { return side >= 1 && side <= RunRecord::kMaxScreenSide; }

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : _out(out) {}
  void Byte(uint8_t b) { _out.push_back(b); }
  // Seven bits a byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
  // 0x02.
  void Varint(uint64_t v) {
    while (v >= 0x80) {
      _out.push_back(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    _out.push_back(static_cast<uint8_t>(v));
  }
  void Signed(int64_t v) { Varint(ZigZag(v)); }

 private:
  std::vector<uint8_t>& _out;
};

// Walks a borrowed span, which must outlive it. Each read reports running out of bytes by
// returning false, and Offset then tells how far it came, for the error messages.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : _bytes(bytes) {}
  size_t Offset() const { return _at; }
  size_t Left() const { return _bytes.size() - _at; }
  bool Byte(uint8_t& b) {
    if (_at >= _bytes.size()) return false;
    b = _bytes[_at++];
    return true;
  }
  // At most ten bytes, and no bits beyond 64: an overlong or endless varint is malformed.
  bool Varint(uint64_t& v) {
    v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      uint8_t b = 0;
      if (!Byte(b)) return false;
      // The tenth byte has room for bit 63 alone, so anything above 1 would either overflow or ask
      // for an eleventh byte.
      if (shift == 63 && b > 1) return false;
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return true;
    }
    return false;
  }
  bool Signed(int64_t& v) {
    uint64_t raw = 0;
    if (!Varint(raw)) return false;
    v = UnZigZag(raw);
    return true;
  }

 private:
  std::span<const uint8_t> _bytes;
  size_t _at = 0;
};

// Returns false so a caller can record the problem and leave in one statement.
bool Fail(RecordProblem& problem, RecordError error, std::string message) {
  problem.error = error;
  problem.message = std::move(message);
  return false;
}

// The header's rules, shared by both directions.
bool CheckHeader(const RunRecord& r, RecordProblem& problem) {
  // The encoder runs these checks before writing a byte, the decoder once all header fields are
  // read and before any input, whose frame checks rely on the frame count.
  if (r.version != RunRecord::kFormatVersion)
    return Fail(problem, RecordError::UnsupportedVersion, "format version " + std::to_string(r.version));
  // The digits are packed two to a byte, so an odd count has no byte form. An empty id passes.
  if (r.build.size() > RunRecord::kMaxBuildIdChars || r.build.size() % 2 != 0)
    return Fail(problem, RecordError::BadValue, "build id of " + std::to_string(r.build.size()) + " digits");
  for (char c : r.build)
    if (HexDigit(c) < 0) return Fail(problem, RecordError::BadValue, "build id is not lower-case hex");
  if (r.mode != RunRecord::Mode::Stage && r.mode != RunRecord::Mode::Challenge)
    return Fail(problem, RecordError::BadValue, "unknown mode");
  if (!ScreenSideInRange(r.screenWidth) || !ScreenSideInRange(r.screenHeight))
    return Fail(problem, RecordError::BadValue, "screen size out of range");
  if (r.frames > RunRecord::kMaxFrames)
    return Fail(problem, RecordError::TooManyFrames, std::to_string(r.frames) + " frames");
  return true;
}

}  // namespace

// Several errors share the default reason, and so would None, so this is meant for a problem that
// has been set; its message holds the detail.
std::string_view RecordErrorReason(RecordError error) {
  switch (error) {
    case RecordError::TooLarge: return "record-too-large";
    case RecordError::TooManyFrames: return "too-many-frames";
    case RecordError::UnsupportedVersion: return "unsupported-version";
    case RecordError::Unreadable: return "unreadable-record";
    default: return "malformed-record";
  }
}

// An empty result means refusal, with the cause in problem, which is cleared first so that None
// there means success.
std::vector<uint8_t> EncodeRunRecord(const RunRecord& r, RecordProblem& problem) {
  problem = {};
  auto refuse = [&](RecordError error, std::string message) {
    Fail(problem, error, std::move(message));
    return std::vector<uint8_t>{};
  };
  if (!CheckHeader(r, problem)) return {};
  if (r.inputs.size() > RunRecord::kMaxInputs)
    return refuse(RecordError::TooManyInputs, std::to_string(r.inputs.size()) + " inputs");
  std::vector<uint8_t> out;
  out.reserve(64 + r.inputs.size() * 4);
  Writer w(out);
  for (uint8_t b : kMagic) w.Byte(b);
  w.Varint(r.version);
  // The length is stored in bytes, not digits: a 64-digit id is announced as 32.
  w.Byte(static_cast<uint8_t>(r.build.size() / 2));
  for (size_t i = 0; i < r.build.size(); i += 2)
    w.Byte(static_cast<uint8_t>(HexDigit(r.build[i]) << 4 | HexDigit(r.build[i + 1])));
  w.Varint(r.seed);
  w.Byte(static_cast<uint8_t>(r.mode));
  w.Varint(r.stage);
  w.Byte(r.leftHanded ? 1 : 0);
  w.Byte(r.language);
  w.Varint(r.screenWidth);
  w.Varint(r.screenHeight);
  w.Signed(r.score);
  w.Varint(r.frames);
  w.Varint(r.inputs.size());
  uint32_t frame = 0;
  int64_t x = 0, y = 0;
  for (size_t i = 0; i < r.inputs.size(); ++i) {
    const RunInput& in = r.inputs[i];
    const std::string where = "input " + std::to_string(i);
    if (static_cast<int>(in.kind) >= RunInput::kKindCount || !CodeInRange(in))
      return refuse(RecordError::BadValue, where + ": kind or code out of range");
    // Several inputs may share a frame, but none may go back or reach r.frames, so a record of
    // zero frames can hold no inputs.
    if (in.frame < frame || in.frame >= r.frames)
      return refuse(RecordError::InputOutOfOrder, where + " at frame " + std::to_string(in.frame));
    if (HasPosition(in.kind) && (in.x > RunInput::kPositionScale || in.y > RunInput::kPositionScale))
      return refuse(RecordError::BadValue, where + ": position out of range");
    if (in.kind == RunInput::Kind::Resize && (!ScreenSideInRange(in.x) || !ScreenSideInRange(in.y)))
      return refuse(RecordError::BadValue, where + ": screen size out of range");
    // Fields that a kind doesn't write must be zero, here and in the next check, or decoding would
    // give back a different input without notice.
    if (!HasFinger(in.kind) && in.finger != 0)
      return refuse(RecordError::BadValue, where + ": a finger on a kind without one");
    if (!HasPosition(in.kind) && in.kind != RunInput::Kind::Resize && (in.x != 0 || in.y != 0))
      return refuse(RecordError::BadValue, where + ": a position on a kind without one");
    // Inputs at frames 3, 3 and 40 give steps 3, 0 and 37. The first two fit the nibble; 37 is
    // written as 15 there and a varint of 22. A step of exactly 15 needs the varint too, holding
    // 0.
    const uint32_t step = in.frame - frame;
    frame = in.frame;
    // The kind takes the low nibble, which limits the format to 16 kinds. Kind 2 with step 3 gives
    // 0x32.
    w.Byte(static_cast<uint8_t>(static_cast<uint8_t>(in.kind) | std::min(step, kInlineFrameSteps) << 4));
    if (step >= kInlineFrameSteps) w.Varint(step - kInlineFrameSteps);
    if (HasFinger(in.kind)) w.Signed(in.finger);
    if (HasButton(in.kind) || HasKey(in.kind) || in.kind == RunInput::Kind::AdvertResult) w.Byte(in.code);
    if (HasPosition(in.kind)) {
      // One last position is shared by all fingers and the mouse, and only inputs with a position
      // move it.
      w.Signed(static_cast<int64_t>(in.x) - x);
      w.Signed(static_cast<int64_t>(in.y) - y);
      x = in.x;
      y = in.y;
    } else if (in.kind == RunInput::Kind::Resize) {
      // Screen sizes are written whole and leave the last pointer position as it was; the decoder
      // does the same.
      w.Varint(in.x);
      w.Varint(in.y);
    }
  }
  // Varint lengths depend on the values, so the size is known only now. The decoder applies the
  // same cap.
  if (out.size() > RunRecord::kMaxBytes)
    return refuse(RecordError::TooLarge, std::to_string(out.size()) + " bytes");
  return out;
}

// Use r only after true: a failure part way leaves the fields read so far in it.
bool DecodeRunRecord(std::span<const uint8_t> bytes, RunRecord& r, RecordProblem& problem) {
  problem = {};
  if (bytes.size() > RunRecord::kMaxBytes)
    return Fail(problem, RecordError::TooLarge, "more than " + std::to_string(RunRecord::kMaxBytes) + " bytes");
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return Fail(problem, RecordError::BadMagic, "not a run record");
  Reader in(bytes.subspan(sizeof kMagic));
  // The reader starts after the magic, so its length is added to make offsets count from the start
  // of the record.
  auto truncated = [&] { return Fail(problem, RecordError::Truncated, Describe("ends early", sizeof kMagic + in.Offset())); };
  auto bad = [&](const char* what) { return Fail(problem, RecordError::BadValue, Describe(what, sizeof kMagic + in.Offset())); };
  uint64_t v = 0;
  uint8_t b = 0;
  // A header field that must fit 32 bits; its range is CheckHeader's.
  bool wide = false;
  // False means only that the bytes ran out. A value that is too big is noted in wide instead,
  // since narrowing could hide it: 2^32 + 1 would read as 1. The fields count only once wide has
  // been checked.
  auto u32 = [&](uint32_t& field) {
    if (!in.Varint(v)) return false;
    wide = wide || v > UINT32_MAX;
    field = static_cast<uint32_t>(v);
    return true;
  };
  r = {};
  if (!u32(r.version)) return truncated();
  // Nothing past the version is read from a format this build does not know.
  if (wide || r.version != RunRecord::kFormatVersion)
    return Fail(problem, RecordError::UnsupportedVersion, "format version " + std::to_string(v));
  if (!in.Byte(b)) return truncated();
  if (b * 2u > RunRecord::kMaxBuildIdChars) return bad("build id too long");
  static constexpr char kHex[] = "0123456789abcdef";
  for (uint8_t i = 0; i < b; ++i) {
    uint8_t digit = 0;
    if (!in.Byte(digit)) return truncated();
    r.build += kHex[digit >> 4];
    r.build += kHex[digit & 15];
  }
  if (!u32(r.seed) || !in.Byte(b)) return truncated();
  // Any byte is accepted for now; CheckHeader refuses an unknown mode below.
  r.mode = static_cast<RunRecord::Mode>(b);
  if (!u32(r.stage) || !in.Byte(b)) return truncated();
  if (b > 1) return bad("unknown option flags");
  r.leftHanded = b != 0;
  if (!in.Byte(r.language)) return truncated();
  if (!u32(r.screenWidth) || !u32(r.screenHeight) || !in.Signed(r.score) || !u32(r.frames))
    return truncated();
  if (wide) return bad("header field beyond 32 bits");
  if (!CheckHeader(r, problem)) return false;
  uint64_t count = 0;
  if (!in.Varint(count)) return truncated();
  // Every input takes at least its head byte: a count beyond the bytes left is a lie, refused before
  // anything is reserved for it.
  if (count > RunRecord::kMaxInputs || count > in.Left())
    return Fail(problem, RecordError::TooManyInputs, std::to_string(count) + " inputs in " + std::to_string(bytes.size()) + " bytes");
  r.inputs.reserve(static_cast<size_t>(count));
  uint64_t frame = 0;
  int64_t x = 0, y = 0;
  for (uint64_t i = 0; i < count; ++i) {
    RunInput input;
    if (!in.Byte(b)) return truncated();
    if ((b & 15) >= RunInput::kKindCount) return bad("unknown input kind");
    input.kind = static_cast<RunInput::Kind>(b & 15);
    uint64_t step = b >> 4;
    if (step == kInlineFrameSteps) {
      if (!in.Varint(v)) return truncated();
      // Tested before the addition: a huge v could wrap the 64-bit sum round to a small step and
      // pass as a valid frame.
      if (v > RunRecord::kMaxFrames) return Fail(problem, RecordError::InputOutOfOrder, Describe("input past the last frame", sizeof kMagic + in.Offset()));
      step += v;
    }
    frame += step;
    // Steps can't be negative, so frame order holds by itself and only the end of the run needs a
    // check.
    if (frame >= r.frames) return Fail(problem, RecordError::InputOutOfOrder, Describe("input past the last frame", sizeof kMagic + in.Offset()));
    input.frame = static_cast<uint32_t>(frame);
    if (HasFinger(input.kind) && !in.Signed(input.finger)) return truncated();
    if (HasButton(input.kind) || HasKey(input.kind) || input.kind == RunInput::Kind::AdvertResult) {
      if (!in.Byte(input.code)) return truncated();
      if (!CodeInRange(input)) return bad("input code out of range");
    }
    if (HasPosition(input.kind)) {
      int64_t dx = 0, dy = 0;
      if (!in.Signed(dx) || !in.Signed(dy)) return truncated();
      // Within range after the step; compared before adding so no overflow can hide it.
      if (dx < -x || dx > static_cast<int64_t>(RunInput::kPositionScale) - x || dy < -y ||
          dy > static_cast<int64_t>(RunInput::kPositionScale) - y)
        return bad("position out of range");
      // Both sums stay within 0 to kPositionScale, so the casts lose nothing. From x = 100, a step
      // of -101 has already been refused.
      x += dx;
      y += dy;
      input.x = static_cast<uint32_t>(x);
      input.y = static_cast<uint32_t>(y);
    } else if (input.kind == RunInput::Kind::Resize) {
      uint64_t w = 0, h = 0;
      if (!in.Varint(w) || !in.Varint(h)) return truncated();
      if (!ScreenSideInRange(w) || !ScreenSideInRange(h)) return bad("screen size out of range");
      input.x = static_cast<uint32_t>(w);
      input.y = static_cast<uint32_t>(h);
    }
    r.inputs.push_back(input);
  }
  if (in.Left() != 0) return Fail(problem, RecordError::TrailingBytes, Describe("bytes after the last input", sizeof kMagic + in.Offset()));
  return true;
}

bool ReadRunRecordFile(const std::string& path, RunRecord& out, RecordProblem& problem) {
  const bool fromStdin = path == "-";
  // Standard input gets a closer that does nothing, so it stays open for the rest of the program;
  // an opened file is closed on every return.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fromStdin ? stdin : std::fopen(path.c_str(), "rb"),
                                                       fromStdin ? +[](std::FILE*) { return 0; } : &std::fclose);
  if (!file) return Fail(problem, RecordError::Unreadable, "cannot open " + path + ": " + std::strerror(errno));
  // One byte past the cap tells a record at the cap from one beyond it; nothing past that is read.
  std::vector<uint8_t> bytes(RunRecord::kMaxBytes + 1);
  size_t got = 0;
  // A pipe may deliver fewer bytes than asked, so reading goes on until the buffer is full or
  // nothing comes. Zero bytes can mean the end or an error, which ferror tells apart.
  while (got < bytes.size()) {
    const size_t n = std::fread(bytes.data() + got, 1, bytes.size() - got, file.get());
    if (n == 0) break;
    got += n;
  }
  if (std::ferror(file.get())) return Fail(problem, RecordError::Unreadable, "cannot read " + path);
  // A longer file leaves kMaxBytes + 1 bytes here, which the decoder refuses as too large.
  bytes.resize(got);
  return DecodeRunRecord(bytes, out, problem);
}

bool WriteRunRecordFile(const std::string& path, const RunRecord& record, std::string& error) {
  RecordProblem problem;
  // Encoding comes before any file is opened, so a refused record leaves the disk untouched.
  const std::vector<uint8_t> bytes = EncodeRunRecord(record, problem);
  if (problem.error != RecordError::None) {
    error = "run record not written: " + problem.message;
    return false;
  }
  // Written beside the target and renamed at the end, so a failed write doesn't damage a record
  // already at path.
  const std::string partial = path + ".partial";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (!file) {
    error = "cannot write " + partial + ": " + std::strerror(errno);
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered bytes may reach the disk only on closing, so a failure here counts as a failed write.
  // It is a separate statement so that the file is closed even after a short write.
  const bool closed = std::fclose(file) == 0;
  std::error_code ec;
  if (!written || !closed) {
    error = "cannot write " + partial;
    std::filesystem::remove(partial, ec);
    return false;
  }
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    // The message is built before the clean-up, which reuses ec and would overwrite the reason.
    error = "cannot rename " + partial + " to " + path + ": " + ec.message();
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

}  // namespace rw
