// Recording allocates nothing per frame: ten minutes of a finger pressed, dragged and lifted every
// few frames, each event through the input boundary and into the run, every global allocation counted.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "app/RunInputs.h"
#include "replay/RunRecorder.h"

namespace rw {
namespace {

TEST(RunRecorderAllocationTest, TenMinutesOfDraggingAllocateNothing) {
  if (!test::AllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  RunRecorder recorder;
  RunRecord header;
  header.build = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
  header.screenWidth = 1080;
  header.screenHeight = 1920;
  recorder.BeginFrame(1);
  recorder.Start(header);
  const PlatformEvent::Type phases[] = {PlatformEvent::Type::FingerDown, PlatformEvent::Type::FingerMove,
                                        PlatformEvent::Type::FingerMove, PlatformEvent::Type::FingerUp};
  test::AllocationCounter::Start();
  for (long frame = 2; frame < 2 + 36000; ++frame) {
    recorder.BeginFrame(frame);
    PlatformEvent e;
    e.type = phases[frame % 4];
    e.fingerId = 7;
    e.x = static_cast<float>(frame % 1080);
    e.y = 960.5f;
    RunInput in;
    if (RunInputs::FromEvent(e, 1080, 1920, in) && RunInputs::ToEvent(in, 1080, 1920)) recorder.Note(in);
  }
  recorder.Finish(99);
  EXPECT_EQ(test::AllocationCounter::Stop(), 0);
  EXPECT_EQ(recorder.Run().inputs.size(), 36000u);
}

}  // namespace
}  // namespace rw
