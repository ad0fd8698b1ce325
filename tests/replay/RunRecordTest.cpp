// RunRecord: every field and input kind round-trips; the encoder refuses records that break the
// format's rules; the decoder refuses truncated, oversized, foreign, out-of-order and lying bytes
// with the right error and never reads or reserves beyond what it was given; files are written whole.
#include "replay/RunRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "replay/BuildId.h"
#include "support/TempFolder.h"

namespace rw {
namespace {

using Kind = RunInput::Kind;

// The designated initialisers follow the member order of RunInput, as C++ requires, while the
// parameters put code last because few kinds need it. Fields a kind does not use stay zero, and
// that matters: the encoder refuses a key input that carries a finger.
RunInput At(uint32_t frame, Kind kind, int64_t finger = 0, uint32_t x = 0, uint32_t y = 0, uint8_t code = 0) {
  return {.frame = frame, .kind = kind, .code = code, .finger = finger, .x = x, .y = y};
}

// One input of every kind, with frame steps inline and past the head byte, far and negative fingers
// and both ends of the position range.
RunRecord EveryKind() {
  // Tests below reach into this record by index: inputs[8] must stay the KeyDown, inputs[14] the
  // Resize, and inputs[1] and inputs[2] must lie on different frames. Put new inputs after those
  // or update the indexes.
  RunRecord r;
  r.build = std::string(SimulationBuildId());
  r.seed = 0xffffffffu;
  r.mode = RunRecord::Mode::Challenge;
  r.leftHanded = true;
  r.language = 1;
  r.screenWidth = 540;
  r.screenHeight = 960;
  // Needs more than 32 bits, so a score narrowed on the way would not compare equal.
  r.score = 123456789012LL;
  // The largest frame count allowed. The last input sits at kMaxFrames - 1, the last frame an
  // input may have, so both limits are tested from the accepted side.
  r.frames = RunRecord::kMaxFrames;
  // Frames are stored as steps from the previous input. The step from 0 to 14 is the largest that
  // fits in the head byte's upper four bits; 15 there means more bytes follow, as the step of
  // 99985 from frame 15 to 100000 needs.
  r.inputs = {
      At(0, Kind::TouchDown, 0, 0, 0),
      At(0, Kind::TouchMove, 0, RunInput::kPositionScale, RunInput::kPositionScale),
      At(14, Kind::TouchUp, 0, 1, 2),
      At(15, Kind::TouchDown, -3, 30000, 40000),
      At(100000, Kind::TouchUp, INT64_MIN, 30000, 40000),
      At(100001, Kind::MouseDown, 0, 5, 6, 2),
      At(100001, Kind::MouseMove, 0, 7, 8),
      At(100002, Kind::MouseUp, 0, 9, 10, 0),
      At(100003, Kind::KeyDown, 0, 0, 0, static_cast<uint8_t>(RunInput::Key::F1)),
      At(100004, Kind::KeyUp, 0, 0, 0, static_cast<uint8_t>(RunInput::Key::Left)),
      At(100005, Kind::FocusLost),
      At(100006, Kind::FocusGained),
      At(100007, Kind::Pause),
      At(100008, Kind::Resume),
      At(100009, Kind::Resize, 0, 1080, 1920),
      At(100010, Kind::Continue),
      At(100011, Kind::AdvertResult, 0, 0, 0, static_cast<uint8_t>(RunInput::AdvertOutcome::Finished)),
      At(RunRecord::kMaxFrames - 1, Kind::TouchDown, INT64_MAX, 1, 1),
  };
  return r;
}

std::vector<uint8_t> Encode(const RunRecord& r) {
  RecordProblem problem;
  std::vector<uint8_t> bytes = EncodeRunRecord(r, problem);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so work
  // only in void functions.
  EXPECT_EQ(problem.error, RecordError::None) << problem.message;
  return bytes;
}

RecordError DecodeError(std::span<const uint8_t> bytes) {
  RunRecord out;
  RecordProblem problem;
  const bool ok = DecodeRunRecord(bytes, out, problem);
  // The return value and the error code must agree, and a refusal must also carry a message. Each
  // decode made through this helper checks that as well as the code its caller compares.
  EXPECT_EQ(ok, problem.error == RecordError::None);
  if (!ok) {
    EXPECT_FALSE(problem.message.empty());
  }
  return problem.error;
}

TEST(RunRecord, EveryFieldAndKindRoundTrips) {
  const RunRecord record = EveryKind();
  const std::vector<uint8_t> bytes = Encode(record);
  RunRecord back;
  RecordProblem problem;
  ASSERT_TRUE(DecodeRunRecord(bytes, back, problem)) << problem.message;
  EXPECT_EQ(back, record);
  // Stage mode, no input at all, a negative score.
  RunRecord empty;
  empty.mode = RunRecord::Mode::Stage;
  empty.stage = 26;
  empty.screenWidth = empty.screenHeight = 1;
  empty.score = -1;
  // back still holds the inputs of the first decode, so the comparison below also shows that
  // decoding replaces the old contents instead of adding to them.
  ASSERT_TRUE(DecodeRunRecord(Encode(empty), back, problem)) << problem.message;
  EXPECT_EQ(back, empty);
}

TEST(RunRecord, BuildIdIsLowerCaseSha256Hex) {
  const std::string_view id = SimulationBuildId();
  EXPECT_EQ(id.size(), 64u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string_view::npos) << id;
}

TEST(RunRecord, EncoderRefusesRecordsThatBreakTheRules) {
  // Each entry breaks one rule of a record that is otherwise valid. Only the presence of an error
  // is checked, not which one; the exact codes are tested on the decoder.
  const std::pair<const char*, std::function<void(RunRecord&)>> cases[] = {
      {"input before the previous one", [](RunRecord& r) { std::swap(r.inputs[1], r.inputs[2]); }},
      {"input at the last frame", [](RunRecord& r) { r.inputs.back().frame = r.frames; }},
      {"position past the scale", [](RunRecord& r) { r.inputs[0].x = RunInput::kPositionScale + 1; }},
      {"unknown kind", [](RunRecord& r) { r.inputs[0].kind = static_cast<Kind>(RunInput::kKindCount); }},
      {"key out of range", [](RunRecord& r) { r.inputs[8].code = RunInput::kKeyCount; }},
      {"finger on a key", [](RunRecord& r) { r.inputs[8].finger = 1; }},
      {"empty resize", [](RunRecord& r) { r.inputs[14].x = 0; }},
      {"odd build id", [](RunRecord& r) { r.build = "abc"; }},
      {"upper-case build id", [](RunRecord& r) { r.build = "AB"; }},
      {"no screen", [](RunRecord& r) { r.screenWidth = 0; }},
      {"too many frames", [](RunRecord& r) { r.frames = RunRecord::kMaxFrames + 1; }},
      {"other version", [](RunRecord& r) { r.version = 2; }},
  };
  for (const auto& [what, breakIt] : cases) {
    // A fresh record for each case, so that one case's damage cannot cause the next one's refusal.
    RunRecord r = EveryKind();
    breakIt(r);
    RecordProblem problem;
    EXPECT_TRUE(EncodeRunRecord(r, problem).empty()) << what;
    EXPECT_NE(problem.error, RecordError::None) << what;
  }
}

TEST(RunRecord, EveryCutOfAValidRecordIsRefused) {
  const std::vector<uint8_t> bytes = Encode(EveryKind());
  // Cut among the inputs, the count already claims more than is left.
  for (size_t size = 4; size < bytes.size(); ++size) {
    const RecordError error = DecodeError(std::span(bytes).first(size));
    EXPECT_TRUE(error == RecordError::Truncated || error == RecordError::TooManyInputs) << size;
  }
  EXPECT_EQ(DecodeError(std::span(bytes).first(3)), RecordError::BadMagic);
}

// Hand-made headers: magic, version, build id bytes, seed, mode, stage, width, height, score, frames.
std::vector<uint8_t> Header(std::initializer_list<uint8_t> tail) {
  // The 1 before 0xab is the build id's length in bytes, so the id is the two digits "ab". The
  // tail starts with the frame count and then the input count: {10, 0} is ten frames without
  // inputs.
  std::vector<uint8_t> b = {'R', 'W', 'R', 'R', 1, 1, 0xab, 7, 1, 0, 0, 0, 100, 100, 4};
  for (uint8_t byte : tail) b.push_back(byte);
  return b;
}

TEST(RunRecord, DecoderRefusesMalformedBytesWithTheirReason) {
  std::vector<uint8_t> valid = Encode(EveryKind());
  std::vector<uint8_t> trailing = valid;
  trailing.push_back(0);
  std::vector<uint8_t> oversized(RunRecord::kMaxBytes + 1, 0);
  // Starts with a valid record, so the size limit has to be checked ahead of the content:
  // otherwise the zeros behind it would be reported as TrailingBytes.
  std::copy(valid.begin(), valid.end(), oversized.begin());
  // Numbers are varints, seven bits a byte, lowest first: 0xc1 0x97 0x0d is 65 + 23 * 128 + 13 *
  // 16384 = 216001 frames. An input's head byte has the kind in its low four bits and the frame
  // step in the high four: 0xf8, 0 is kind 8 with step 15 + 0, past the 10 frames of the header.
  // Positions are signed, so 1 stands for -1 and 0x80 0x80 0x08 (131072) for 65536.
  const std::pair<const char*, std::pair<std::vector<uint8_t>, RecordError>> cases[] = {
      {"valid", {Header({10, 0}), RecordError::None}},
      {"empty", {{}, RecordError::BadMagic}},
      {"other magic", {{'R', 'W', 'R', 'X', 1}, RecordError::BadMagic}},
      {"version 2", {{'R', 'W', 'R', 'R', 2, 0}, RecordError::UnsupportedVersion}},
      {"version beyond 32 bits", {{'R', 'W', 'R', 'R', 0x80, 0x80, 0x80, 0x80, 0x80, 1}, RecordError::UnsupportedVersion}},
      {"endless varint", {{'R', 'W', 'R', 'R', 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
                          RecordError::Truncated}},
      {"build id too long", {{'R', 'W', 'R', 'R', 1, 33}, RecordError::BadValue}},
      {"oversized", {oversized, RecordError::TooLarge}},
      {"trailing byte", {trailing, RecordError::TrailingBytes}},
      {"frames past the cap", {{'R', 'W', 'R', 'R', 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0xc1, 0x97, 0x0d, 0}, RecordError::TooManyFrames}},
      {"unknown mode", {{'R', 'W', 'R', 'R', 1, 0, 0, 2, 0, 0, 0, 1, 1, 0, 1, 0}, RecordError::BadValue}},
      {"unknown flags", {{'R', 'W', 'R', 'R', 1, 0, 0, 1, 0, 2, 0, 1, 1, 0, 1, 0}, RecordError::BadValue}},
      {"no screen", {{'R', 'W', 'R', 'R', 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0}, RecordError::BadValue}},
      // 10 frames, then inputs.
      {"huge count", {Header({10, 0xff, 0xff, 0xff, 0xff, 0x0f}), RecordError::TooManyInputs}},
      {"count beyond the bytes", {Header({10, 3, 0x08, 0x08}), RecordError::TooManyInputs}},
      {"unknown kind", {Header({10, 1, 0x0f}), RecordError::BadValue}},
      {"input at the last frame", {Header({10, 1, 0xf8, 0}), RecordError::InputOutOfOrder}},
      {"frame step past the cap", {Header({10, 1, 0xf8, 0xff, 0xff, 0xff, 0xff, 0x0f}), RecordError::InputOutOfOrder}},
      {"key out of range", {Header({10, 1, 0x06, 6}), RecordError::BadValue}},
      {"position below zero", {Header({10, 1, 0x05, 1, 0}), RecordError::BadValue}},
      {"position past the scale", {Header({10, 1, 0x05, 0x80, 0x80, 0x08, 0}), RecordError::BadValue}},
      {"empty resize", {Header({10, 1, 0x0c, 0, 5}), RecordError::BadValue}},
  };
  for (const auto& [what, c] : cases) EXPECT_EQ(DecodeError(c.first), c.second) << what;
  EXPECT_EQ(RecordErrorReason(RecordError::TooLarge), "record-too-large");
  EXPECT_EQ(RecordErrorReason(RecordError::TooManyFrames), "too-many-frames");
  EXPECT_EQ(RecordErrorReason(RecordError::UnsupportedVersion), "unsupported-version");
  // Not every error has a reason of its own: this one is reported under the general
  // "malformed-record".
  EXPECT_EQ(RecordErrorReason(RecordError::InputOutOfOrder), "malformed-record");
}

TEST(RunRecord, FilesAreWrittenWholeAndReadWithinTheCap) {
  test::TempFolder folder("run-record");
  const RunRecord record = EveryKind();
  const std::string path = (folder.Path() / "run.rwr").string();
  std::string error;
  ASSERT_TRUE(WriteRunRecordFile(path, record, error)) << error;
  // The temporary name next to the target must be gone once the write has succeeded.
  EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
  RunRecord back;
  RecordProblem problem;
  ASSERT_TRUE(ReadRunRecordFile(path, back, problem)) << problem.message;
  EXPECT_EQ(back, record);

  // The content has no valid magic either, so TooLarge shows that the size is judged before the
  // bytes are parsed.
  const std::string big = folder.Write("big.rwr", std::string(RunRecord::kMaxBytes + 100, 'x')).string();
  EXPECT_FALSE(ReadRunRecordFile(big, back, problem));
  EXPECT_EQ(problem.error, RecordError::TooLarge);
  EXPECT_FALSE(ReadRunRecordFile((folder.Path() / "missing.rwr").string(), back, problem));
  EXPECT_EQ(problem.error, RecordError::Unreadable);
  RunRecord bad = record;
  bad.screenWidth = 0;
  // A record the encoder refuses makes the file write fail too.
  EXPECT_FALSE(WriteRunRecordFile(path, bad, error));
  // The writer does not create missing folders; it fails, and its error text must contain the path
  // so the user can tell which one.
  EXPECT_FALSE(WriteRunRecordFile((folder.Path() / "no-such" / "run.rwr").string(), record, error));
  EXPECT_NE(error.find("no-such"), std::string::npos) << error;
}

}  // namespace
}  // namespace rw
