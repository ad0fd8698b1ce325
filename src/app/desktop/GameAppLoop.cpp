// The desktop frame loop: a fixed 60 Hz paced with sleeps; headless runs go as fast as they can.
#include <chrono>
#include <thread>

#include "app/GameApp.h"
#include "backend/OnlineService.h"
#include "engine/Time.h"
#include "game/controller/RunEvents.h"
#include "platform/Clock.h"

namespace rw {

int GameApp::Run() {
  if (!Init()) return 1;
  const double frameSeconds = Time::kFrameSeconds;
  _nextFrameTime = Clock::Now();
  while (!_quit && !FramesDone()) {
    const double frameStart = Clock::Now();
    if (_options.headless) {
      Frame();
      // Undrawn frames take no time; while the ranking server is answering they keep to real time,
      // so a request still gets the frames it would get on screen. So does a run on a server's
      // ticket: the server takes no run longer than its ticket is old.
      if (OnlineService::Instance().HasPendingRequests() || RunEvents::RunTicket()) {
        const double left = frameStart + frameSeconds - Clock::Now();
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
      }
      continue;
    }
    // Windowed: hold the fixed 60 Hz (--speed steps several frames per shown one); after a long
    // stall, start afresh rather than racing.
    for (int step = 1; step <= _options.speed && !FramesDone(); ++step) Frame(step == _options.speed);
    _nextFrameTime += frameSeconds;
    const double now = Clock::Now();
    if (_nextFrameTime > now)
      std::this_thread::sleep_for(std::chrono::duration<double>(_nextFrameTime - now));
    else if (now - _nextFrameTime > 0.25)
      _nextFrameTime = now;
  }
  Shutdown();
  return _exitCode;
}

}  // namespace rw
