// Runs the game: window or headless, the fixed 60 Hz frame in the engine's order, scripted touches,
// taps and text, events, probes and screenshots.
#pragma once

#include <memory>

#include "app/CommandLine.h"
#include "app/EventStream.h"
#include "app/HeadlessScript.h"
#include "audio/AudioSystem.h"
#include "engine/World.h"
#include "platform/EventPump.h"
#include "platform/Window.h"
#include "render/Renderer.h"

namespace rw {

class GameApp {
 public:
  explicit GameApp(const CommandLine& options) : _options(options) {}
  // The process exit code.
  int Run();

 private:
  bool Init();
  void Frame();
  void HandleEvents(std::span<const PlatformEvent> events);
  void InjectScriptedTouches();
  void InjectScriptedTaps();
  void InjectScriptedText();
  void Render();
  bool ScreenshotDue() const;
  bool TransformsDue() const;

  const CommandLine& _options;
  HeadlessScript _script;
  size_t _nextTouch = 0;
  size_t _nextTap = 0;
  size_t _nextText = 0;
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
};

}  // namespace rw
