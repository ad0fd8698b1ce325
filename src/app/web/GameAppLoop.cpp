// The browser's frame loop: animation frames drive the fixed 60 Hz frame (a 120 Hz display steps
// every other one); a headless run in a page steps as many frames as fit in a slice of each.
#include <emscripten.h>

#include "app/GameApp.h"
#include "backend/OnlineService.h"
#include "engine/Time.h"
#include "platform/Clock.h"

namespace rw {

namespace {

constexpr double kHeadlessSliceSeconds = 0.012;  // leaves the page time to paint and answer
constexpr double kEarlyTolerance = 0.3;           // of a frame: animation frames jitter
constexpr int kMaxCatchUpFrames = 2;

void Tick(void* app) { static_cast<GameApp*>(app)->BrowserTick(); }

void ReportEnd(int exitCode) {
  EM_ASM({ if (Module.onRunEnded) Module.onRunEnded($0); }, exitCode);
}

}  // namespace

int GameApp::Run() {
  if (!Init()) {
    ReportEnd(1);
    return 1;
  }
  _nextFrameTime = Clock::Now();
  emscripten_set_main_loop_arg(Tick, this, 0, false);
  return 0;
}

void GameApp::BrowserTick() {
  if (_quit || FramesDone()) {
    emscripten_cancel_main_loop();
    Shutdown();
    ReportEnd(0);
    return;
  }
  if (_options.headless) {
    const double sliceEnd = Clock::Now() + kHeadlessSliceSeconds;
    do {
      // Lockstep: an answer arrives exactly one frame after its request, so wait for it here.
      if (OnlineService::Instance().LockstepWaits()) return;
      Frame();
    } while (!_quit && !FramesDone() && Clock::Now() < sliceEnd);
    return;
  }
  const double now = Clock::Now();
  if (now - _nextFrameTime > 0.25) _nextFrameTime = now;  // after a stall (a hidden page), start afresh
  // --frames stops on its frame exactly, as on the desktop, whatever the speed and catch-up.
  for (int i = 0; i < kMaxCatchUpFrames && !FramesDone() && now + kEarlyTolerance * Time::kFrameSeconds >= _nextFrameTime;
       ++i) {
    for (int step = 1; step <= _options.speed && !FramesDone(); ++step) Frame(step == _options.speed);
    _nextFrameTime += Time::kFrameSeconds;
  }
}

}  // namespace rw
