// Frame time state and its per-frame step.
#include "engine/Time.h"

namespace rw {

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::timeScale = 1;
float Time::fixedDeltaTime = Time::kDefaultFixedDeltaTime;
double Time::time = 0;
double Time::unscaledTime = 0;
double Time::realtimeSinceStartup = 0;
long Time::frameCount = 0;
int Time::targetFrameRate = 60;

// Every frame counts as 1/60 s, whatever time really passed. A timeScale of 0.5 makes deltaTime
// 1/120 s; at 0 the scaled clock stands still while unscaledTime and frameCount go on.
void Time::BeginFrame() {
  unscaledDeltaTime = kFrameSeconds;
  deltaTime = kFrameSeconds * timeScale;
  time += deltaTime;
  unscaledTime += unscaledDeltaTime;
  ++frameCount;
}

void Time::Reset() {
  deltaTime = unscaledDeltaTime = 0;
  timeScale = 1;
  fixedDeltaTime = kDefaultFixedDeltaTime;
  time = unscaledTime = realtimeSinceStartup = 0;
  frameCount = 0;
  targetFrameRate = 60;
}

}  // namespace rw
