// Timed sequences: game versus real time, frames, conditions, nesting, stopping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/World.h"

namespace rw {
namespace {

// Runs coroutine sequences on components of a small world and records when each one resumes. Host
// adds nothing to Component; it exists so that sequences have an owner that can be stopped,
// deactivated or destroyed. Tests start a sequence, call Frames to step the world, and compare a
// log or counter with the frame on which each wait should end.
class Host : public Component {};

class SequenceTest : public ::testing::Test {
 protected:
  // Time is static and shared between tests, so a scale of 0 left by one would freeze the next.
  void SetUp() override { Time::Reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  World world;
  // Must stay below world, since members are initialised in order of declaration.
  Host& host = world.CreateObject("host").AddComponent<Host>();
  std::vector<std::string> log;
};

TEST_F(SequenceTest, RealTimeRunsWhileGameTimeIsFrozen) {
  Time::timeScale = 0;
  // The log is passed as a parameter, not captured. A coroutine frame keeps its parameters, but
  // captures live in the lambda object, a temporary that is gone before the first resume.
  host.StartSequence([](std::vector<std::string>& l) -> Sequence {
    co_await WaitSeconds{0.5f};
    l.push_back("game");
  }(log));
  host.StartSequence([](std::vector<std::string>& l) -> Sequence {
    co_await WaitRealSeconds{0.5f};
    l.push_back("real");
  }(log));
  Frames(40);
  EXPECT_EQ(log, (std::vector<std::string>{"real"}));
  Time::timeScale = 1;
  Frames(40);
  EXPECT_EQ(log, (std::vector<std::string>{"real", "game"}));
}

TEST_F(SequenceTest, WaitsEndOnTheRightFrame) {
  long resumed = -1;
  host.StartSequence([](long& at) -> Sequence {
    co_await WaitSeconds{0.5f};  // 30 frames of 1/60 s
    at = Time::frameCount;
  }(resumed));
  Frames(29);
  EXPECT_EQ(resumed, -1);
  Frames(2);
  // Half a second is 30 frames, so the sequence resumes on frame 30 and not on the 31st, which has
  // also run by now.
  EXPECT_EQ(resumed, 30);
}

TEST_F(SequenceTest, NextFrameAndConditionsAndNesting) {
  bool flag = false;
  auto child = [](std::vector<std::string>& l) -> Sequence {
    l.push_back("child-in");
    co_await NextFrame{};
    l.push_back("child-out");
  };
  host.StartSequence([](std::vector<std::string>& l, bool& f, decltype(child) c) -> Sequence {
    l.push_back("start");
    co_await NextFrame{};
    l.push_back("frame");
    co_await WaitUntil([&f] { return f; });
    l.push_back("flag");
    co_await c(l);
    l.push_back("after-child");
  }(log, flag, child));
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // runs at once to its first wait
  Frames(1);
  EXPECT_EQ(log.back(), "frame");
  Frames(3);
  EXPECT_EQ(log.back(), "frame");
  flag = true;
  Frames(1);
  // One step carries the sequence through the met condition and into the child up to its first
  // wait.
  EXPECT_EQ(log.back(), "child-in");
  Frames(1);
  // The parent continues in the same step in which its child ends, so nesting costs no extra
  // frame.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "frame", "flag", "child-in", "child-out", "after-child"}));
  EXPECT_EQ(world.Sequences().ActiveCount(), 0u);
}

TEST_F(SequenceTest, StopsWithTheOwnerOrOnRequest) {
  auto forever = [](int& ticks) -> Sequence {
    for (;;) {
      co_await NextFrame{};
      ++ticks;
    }
  };
  int a = 0, b = 0, c = 0;
  SequenceId ida = host.StartSequence(forever(a));
  SceneObject& other = world.CreateObject("other");
  Host& h2 = other.AddComponent<Host>();
  h2.StartSequence(forever(b));
  SceneObject& third = world.CreateObject("third");
  third.AddComponent<Host>().StartSequence(forever(c));
  Frames(3);
  host.StopSequence(ida);
  other.SetActive(false);
  third.Destroy();
  Frames(3);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);
  // Unlike the other two ways of stopping, destroying the object is allowed one more tick here.
  EXPECT_LE(c, 4);
  EXPECT_FALSE(host.IsSequenceRunning(ida));
  EXPECT_EQ(world.Sequences().ActiveCount(), 0u);
}

TEST_F(SequenceTest, ASequenceMayStopItself) {
  int ticks = 0;
  host.StartSequence([](int& t, Host& h) -> Sequence {
    for (;;) {
      co_await NextFrame{};
      // The stop comes from inside the running sequence: it goes on to its next wait and is not
      // resumed from there.
      if (++t == 2) h.StopAllSequences();
    }
  }(ticks, host));
  Frames(5);
  EXPECT_EQ(ticks, 2);
}

}  // namespace
}  // namespace rw
