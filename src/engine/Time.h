// Frame time: scaled and real frame time, time scale, fixed time step. Set by the frame loop only.
#pragma once

namespace rw {

class Time {
 public:
  static constexpr float kFrameRate = 60.f;
  static constexpr float kFrameSeconds = 1.f / kFrameRate;
  static constexpr float kDefaultFixedDeltaTime = 0.02f;

  static float deltaTime;            // this frame, scaled
  static float unscaledDeltaTime;    // this frame, real
  static float timeScale;
  static float fixedDeltaTime;       // several movement rules scale by it per frame
  static double time;                // scaled seconds since start
  static double unscaledTime;        // real seconds since start, in whole frames
  static double realtimeSinceStartup;  // measured by the platform clock (not deterministic)
  static long frameCount;
  static int targetFrameRate;

  // Advances the clocks by one fixed frame.
  static void BeginFrame();
  // Back to start-up values (tests, a new world).
  static void Reset();
};

}  // namespace rw
