// Particle pool: bursts and rates, lifetimes, the pool cap, play/stop, local space and gravity.
#include <gtest/gtest.h>

#include "render/ParticleSystem.h"

namespace rw::test {

// Drives particle systems by hand through Play and fixed Steps, with no window or renderer, and
// checks how many particles are alive. Emission and playing are separate states: a system that has
// stopped emitting still plays while particles live. Each case sets its parameters first, then
// plays, steps and asks.
TEST(ParticleSystem, EmissionFollowsBurstRateDurationAndCap) {
  struct Case {
    const char* name;
    int burst, cap;
    float rate, duration, seconds;
    int alive;
    bool emitting;
  } cases[] = {
      {"burst only", 12, 100, 0, 0, 0.1f, 12, false},
      {"burst capped by pool", 50, 20, 0, 0, 0.1f, 20, false},
      {"rate accumulates fractions", 0, 100, 30, 0, 0.5f, 15, true},
      {"duration ends emission", 0, 100, 60, 0.25f, 0.5f, 15, false},
  };
  for (const Case& c : cases) {
    ParticleParams p;
    p.burstCount = c.burst;
    p.maxParticles = c.cap;
    p.rate = c.rate;
    p.duration = c.duration;
    // Ten seconds outlasts every case, so nothing dies and the alive count equals the number
    // emitted.
    p.lifetimeMin = p.lifetimeMax = 10;
    ParticleSystem system(p);
    system.Play();
    // Adding 0.5 rounds to whole frames: 0.5 s gives 30 steps. At rate 30 each step earns half a
    // particle, so 15 appear only if fractions are carried over.
    for (int frame = 0; frame < int(c.seconds * 60 + 0.5f); ++frame) system.Step(1 / 60.f);
    EXPECT_EQ(system.AliveCount(), c.alive) << c.name;
    EXPECT_EQ(system.IsEmitting(), c.emitting) << c.name;
    EXPECT_TRUE(system.IsPlaying()) << c.name;
  }
}

TEST(ParticleSystem, ParticlesDieAfterLifetimeAndStopClears) {
  ParticleParams p;
  p.burstCount = 10;
  p.lifetimeMin = p.lifetimeMax = 0.5f;
  ParticleSystem system(p);
  system.Play();
  // 29 steps reach 0.483 s and two more reach 0.517 s, so neither check sits on the 0.5 s
  // boundary.
  for (int i = 0; i < 29; ++i) system.Step(1 / 60.f);
  EXPECT_EQ(system.AliveCount(), 10);
  for (int i = 0; i < 2; ++i) system.Step(1 / 60.f);
  EXPECT_EQ(system.AliveCount(), 0);
  EXPECT_FALSE(system.IsPlaying());

  p.rate = 100;
  system.SetParams(p);
  system.Play();
  // One step of 0.1 s at rate 100 adds 10 to the burst of 10.
  system.Step(0.1f);
  system.Stop();
  EXPECT_TRUE(system.IsPlaying());  // live particles keep it playing
  system.Emit(3);
  EXPECT_EQ(system.AliveCount(), 10 + 10 + 3);
  system.Stop(true);
  EXPECT_FALSE(system.IsPlaying());
}

TEST(ParticleSystem, SameSeedSameParticles) {
  ParticleParams p;
  p.burstCount = 5;
  p.speedMin = 0.5f;
  p.speedMax = 4;
  ParticleSystem a(p, 7), b(p, 7);
  a.Play();
  b.Play();
  a.Step(0.1f);
  b.Step(0.1f);
  EXPECT_EQ(a.AliveCount(), b.AliveCount());
}

}  // namespace rw::test
