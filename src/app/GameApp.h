// Runs the game: window, headless, or the simulation alone (no window, GL or sound device), the
// fixed 60 Hz frame in the engine's order, scripted touches, taps and text, recorded runs, events,
// probes and screenshots. The loop that drives the frames is the platform's:
// a paced loop on the desktop, the browser's animation frames on the web.
#pragma once

#include <functional>
#include <memory>

#include "app/CommandLine.h"
#include "app/EventStream.h"
#include "app/HeadlessScript.h"
#include "audio/AudioSystem.h"
#include "engine/World.h"
#include "game/controller/RunEvents.h"
#include "platform/EventPump.h"
#include "platform/Window.h"
#include "render/Renderer.h"
#include "replay/RunRecord.h"
#include "replay/RunRecorder.h"

namespace rw {

class GameApp {
 public:
  explicit GameApp(const CommandLine& options) : _options(options) {}
  // Removes a replay's own save folder, however the run ended.
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;
  // The last challenge run recorded (or being recorded): what a submission uploads.
  const RunRecord& LastRun() const { return _recorder.Run(); }
  // A decoded record to replay as --replay would a file (the verifier; call before Run).
  void Replay(RunRecord record) {
    _replay = std::move(record);
    _replayGiven = true;
  }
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
  // One event as the simulation takes it (the window's own keys and quitting are HandleEvents').
  void Apply(const PlatformEvent& e);
  // --replay: the record's start in place of the command line's; false with the error logged.
  bool LoadReplay();
  void FeedReplayInputs();
  void OnRunStarted(const RunEvents::Start& start);
  void OnRunOver(int64_t score);
  // The last finished run's encoded record for its upload; empty while a run is on, when it had
  // more inputs than a record holds, or in a replay.
  std::string FinishedRunRecord() const;
  void InjectScriptedTouches();
  void InjectScriptedTaps();
  void InjectScriptedText();
  void InjectScriptedKeys();
  void Render();
  bool ScreenshotDue() const;
  bool TransformsDue() const;

  CommandLine _options;  // a replay puts its record's start here
  HeadlessScript _script;
  size_t _nextTouch = 0;
  size_t _nextTap = 0;
  size_t _nextText = 0;
  size_t _nextKey = 0;
  PlatformEvent::Key _keyToRelease = PlatformEvent::Key::None;  // a scripted key lifts at the next frame
  long _tapReleaseFrame = -1;  // a scripted tap lifts its finger two frames after it lands
  Vec2 _tapPoint;
  size_t _nextProbe = 0;
  std::unique_ptr<EventStream> _events;
  Window _window;
  std::unique_ptr<EventPump> _pump;
  Renderer _renderer;
  AudioSystem _audio;
  std::unique_ptr<World> _world;
  bool _quit = false;
  double _nextFrameTime = 0;  // real time the next fixed frame is due
  std::function<bool()> _stopWhen;
  int _drawableWidth = Window::kHeadlessWidth, _drawableHeight = Window::kHeadlessHeight;  // without a window
  int _exitCode = 0;

  RunRecorder _recorder;
  // The replay: its record, the next input to feed and the save folder of its own.
  RunRecord _replay;
  bool _replaying = false;
  bool _replayGiven = false;  // by Replay, not read from --replay's file
  bool _replayEnded = false;  // its run reached a game over (and was compared with the record)
  size_t _nextReplayInput = 0;
  std::string _replaySaveDir;
};

}  // namespace rw
