// Runs the game: window or headless, the fixed 60 Hz frame in the engine's order, scripted touches,
// taps and text, events, probes and screenshots. The loop that drives the frames is the platform's:
// a paced loop on the desktop, the browser's animation frames on the web.
#pragma once

#include <functional>
#include <memory>

#include "app/CommandLine.h"
#include "app/EventStream.h"
#include "app/HeadlessScript.h"
#include "audio/AudioSystem.h"
#include "engine/World.h"
#include "platform/EventPump.h"
#include "platform/Window.h"
#include "render/Renderer.h"
#include "replay/RunRecord.h"

namespace rw {

class GameApp {
 public:
  explicit GameApp(const CommandLine& options) : _options(options) {}
  // A recorded run's inputs fed at their frames (the verifier; call before Run). Without a window
  // the drawable is the record's screen.
  void Replay(const RunRecord& record);
  // Asked after every frame's updates: true ends the run there.
  void StopWhen(std::function<bool()> done) { _stopWhen = std::move(done); }
  // Desktop: runs to the end and gives the process exit code. Web: starts the browser's frame loop
  // and returns at once (1 when start-up failed); the page learns the exit code when the run ends.
  int Run();
#if defined(__EMSCRIPTEN__)
  // One animation frame of the browser (the loop's callback).
  void BrowserTick();
#endif

 private:
  bool Init();
  // draw: show this frame (a frame stepped ahead by --speed is not shown).
  void Frame(bool draw = true);
  // The window's drawable, or the one a run without a window plays on.
  void DrawableSize(int& width, int& height) const;
  // The headless run asked for all its frames (never ends with frames < 0).
  bool FramesDone() const;
  void Shutdown();

  void HandleEvents(std::span<const PlatformEvent> events);
  void InjectScriptedTouches();
  void InjectScriptedTaps();
  void InjectScriptedText();
  void InjectScriptedKeys();
  void InjectRecordedInputs();
  void Render();
  bool ScreenshotDue() const;
  bool TransformsDue() const;

  const CommandLine& _options;
  HeadlessScript _script;
  size_t _nextTouch = 0;
  size_t _nextTap = 0;
  size_t _nextText = 0;
  size_t _nextKey = 0;
  PlatformEvent::Key _keyToRelease = PlatformEvent::Key::None;  // a scripted key lifts at the next frame
  long _tapReleaseFrame = -1;  // a scripted tap lifts its finger two frames after it lands
  Vec2 _tapPoint;
  size_t _nextProbe = 0;
  const RunRecord* _record = nullptr;
  size_t _nextRecorded = 0;
  std::function<bool()> _stopWhen;
  int _drawableWidth = Window::kHeadlessWidth, _drawableHeight = Window::kHeadlessHeight;  // without a window
  std::unique_ptr<EventStream> _events;
  Window _window;
  std::unique_ptr<EventPump> _pump;
  Renderer _renderer;
  AudioSystem _audio;
  std::unique_ptr<World> _world;
  bool _quit = false;
  double _nextFrameTime = 0;  // real time the next fixed frame is due
};

}  // namespace rw
