// The ring between the mixer and the device: priming, and a game clock that runs a little fast or
// slow against the sound card's without skips or gaps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/AudioDevice.h"

namespace rw {
namespace {

using Ring = AudioDevice::Ring;

TEST(AudioRing, StaysSilentUntilPrimed) {
  Ring ring;
  std::vector<float> in(2 * (Ring::kPrerollFrames - 1), 0.5f), out(2 * 256, 1.0f);
  ring.Write(in.data(), Ring::kPrerollFrames - 1);
  ring.Read(out.data(), 256);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));
  EXPECT_EQ(ring.QueuedFrames(), Ring::kPrerollFrames - 1);
  ring.Write(in.data(), 1);
  ring.Read(out.data(), 256);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.5f; }));
}

class AudioRingDrift : public testing::TestWithParam<double> {};

// The game writes 800 frames per 60 Hz frame (times the drift); the card reads 512 at a time at
// 48 kHz. A ramp goes in; what comes out must stay a smooth ramp for a simulated minute.
TEST_P(AudioRingDrift, KeepsTheSoundContinuous) {
  const double drift = GetParam();
  Ring ring;
  std::vector<float> block(2 * 1024), out(2 * 512);
  double produced = 0.0, written = 0.0;
  uint64_t next = 0;
  double gameClock = 0.0, cardClock = 0.0;
  float previous = 0.0f;
  bool started = false;
  int jumps = 0, gaps = 0;
  while (cardClock < 60.0) {
    if (gameClock <= cardClock) {
      produced += 800.0 * drift;
      const int count = static_cast<int>(produced - written);
      for (int i = 0; i < count; ++i) {
        const float v = 1.0f + static_cast<float>(next++) * 1e-6f;
        block[2 * i] = block[2 * i + 1] = v;
      }
      ring.Write(block.data(), count);
      written += count;
      gameClock += 1.0 / 60.0;
    } else {
      ring.Read(out.data(), 512);
      for (int i = 0; i < 512; ++i) {
        const float v = out[2 * i];
        if (v == 0.0f) {
          gaps += started;
          continue;
        }
        const float step = v - previous;
        if (started && (step > 5e-6f || step < -1e-6f)) ++jumps;  // a skip or a repeat
        previous = v;
        started = true;
      }
      cardClock += 512.0 / 48000.0;
    }
  }
  EXPECT_TRUE(started);
  EXPECT_EQ(gaps, 0);
  EXPECT_EQ(jumps, 0);
  EXPECT_LT(ring.QueuedFrames(), Ring::kMaxLeadFrames);
}

INSTANTIATE_TEST_SUITE_P(Clocks, AudioRingDrift, testing::Values(1.0, 1.003, 0.997),
                         [](const testing::TestParamInfo<double>& info) {
                           return info.param == 1.0 ? std::string("same") : info.param > 1.0 ? std::string("game_fast") : std::string("game_slow");
                         });

}  // namespace
}  // namespace rw
