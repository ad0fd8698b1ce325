// RunRecorder: the inputs of the frame a run begins in are its first, frames count from the start,
// the result closes the run, a new run replaces the last, and a run past the caps is marked full.
#include "replay/RunRecorder.h"

#include <gtest/gtest.h>

namespace rw {
namespace {

RunInput Touch(RunInput::Kind kind, int64_t finger, uint32_t x) {
  RunInput in;
  in.kind = kind;
  in.finger = finger;
  in.x = x;
  return in;
}

RunRecord Header(uint32_t seed) {
  RunRecord h;
  h.build = "ab";
  h.seed = seed;
  h.screenWidth = 1080;
  h.screenHeight = 1920;
  return h;
}

TEST(RunRecorder, TheStartFramesInputsOpenTheRunAndFramesCountFromIt) {
  RunRecorder recorder;
  recorder.BeginFrame(40);
  recorder.Note(Touch(RunInput::Kind::TouchDown, 1, 10));  // before the run: not part of it
  recorder.BeginFrame(41);
  recorder.Note(Touch(RunInput::Kind::TouchDown, 2, 20));
  recorder.Note(Touch(RunInput::Kind::TouchMove, 2, 21));
  recorder.Start(Header(9));
  EXPECT_TRUE(recorder.Recording());
  recorder.BeginFrame(42);
  recorder.BeginFrame(50);
  recorder.Note(Touch(RunInput::Kind::TouchUp, 2, 22));
  recorder.Finish(1234);
  EXPECT_FALSE(recorder.Recording());
  const RunRecord& run = recorder.Run();
  EXPECT_EQ(run.seed, 9u);
  EXPECT_EQ(run.build, "ab");
  EXPECT_EQ(run.score, 1234);
  EXPECT_EQ(run.frames, 10u);  // frames 41 to 50
  ASSERT_EQ(run.inputs.size(), 3u);
  EXPECT_EQ(run.inputs[0], (RunInput{0, RunInput::Kind::TouchDown, 0, 2, 20, 0}));
  EXPECT_EQ(run.inputs[1].frame, 0u);
  EXPECT_EQ(run.inputs[2].frame, 9u);
  // Inputs after the end belong to no run; the next run starts empty.
  recorder.BeginFrame(51);
  recorder.Note(Touch(RunInput::Kind::TouchDown, 3, 30));
  EXPECT_EQ(recorder.Run().inputs.size(), 3u);
  recorder.BeginFrame(60);
  recorder.Start(Header(10));
  recorder.Finish(0);
  EXPECT_EQ(recorder.Run().seed, 10u);
  EXPECT_TRUE(recorder.Run().inputs.empty());
  EXPECT_EQ(recorder.Run().frames, 1u);
}

TEST(RunRecorder, ARunPastTheCapsIsMarkedFull) {
  RunRecorder recorder;
  recorder.BeginFrame(1);
  recorder.Start(Header(1));
  for (size_t i = 0; i <= RunRecorder::kFrameCapacity; ++i) recorder.Note(Touch(RunInput::Kind::TouchMove, 0, 1));
  EXPECT_TRUE(recorder.Full());  // an input of the run was dropped

  recorder.BeginFrame(2);
  recorder.Start(Header(2));
  EXPECT_FALSE(recorder.Full());
  for (uint32_t i = 0; i <= RunRecord::kMaxInputs; ++i) {
    if (i % 100 == 0) recorder.BeginFrame(2 + i / 100);
    recorder.Note(Touch(RunInput::Kind::TouchMove, 0, 1));
  }
  EXPECT_TRUE(recorder.Full());
  EXPECT_EQ(recorder.Run().inputs.size(), RunRecord::kMaxInputs);
}

}  // namespace
}  // namespace rw
