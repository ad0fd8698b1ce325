// The frame loop.
#include "app/GameApp.h"

#include <SDL.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/RunInputs.h"
#include "backend/OnlineService.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/art/GameAssets.h"
#include "game/GameSetup.h"
#include "game/controller/Localize.h"
#include "platform/Clock.h"
#include "platform/TextInput.h"
#include "render/MainCamera.h"
#include "render/RenderScene.h"
#include "ui/UiCanvas.h"
#include "ui/UiInput.h"
#include "render/ScreenEffects.h"
#include "replay/BuildId.h"

namespace rw {
namespace {
// A replay starts directly in the play scene, whose run begins in the first frame.
constexpr long kReplayStartFrame = 1;
// A replay that has gone another way is followed this far past the record's end, then stopped.
constexpr long kReplayOverrunFrames = 600;
}  // namespace

bool GameApp::LoadReplay() {
  RecordProblem problem;
  if (!_replayGiven && !ReadRunRecordFile(_options.replay, _replay, problem)) {
    Log::Error("Cannot replay " + _options.replay + ": " + problem.message);
    return false;
  }
  if (_replay.mode != RunRecord::Mode::Challenge) {
    Log::Error("Cannot replay " + _options.replay + ": not a challenge run");
    return false;
  }
  if (_replay.language != static_cast<uint8_t>(Localize::Language::Japanese) &&
      _replay.language != static_cast<uint8_t>(Localize::Language::English)) {
    Log::Error("Cannot replay " + _options.replay + ": unknown language " + std::to_string(_replay.language));
    return false;
  }
  if (_replay.build != SimulationBuildId())
    Log::Warning("The run was recorded by another build (" + _replay.build + "); it may play differently");
  _options.scene = "TestLevel";
  _options.mode = "challenge";
  _options.seed = _replay.seed;
  // A replay never touches the player's own save: it plays in a folder of its own unless told one.
  if (_options.saveDir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ringwash-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      Log::Error("Cannot make a save folder for the replay in " + std::filesystem::temp_directory_path().string());
      return false;
    }
    _replaySaveDir = pattern;
    _options.saveDir = pattern;
  }
  _replaying = true;
  return true;
}

bool GameApp::Init() {
  if (_options.events) {
    _events = std::make_unique<EventStream>();
    _events->CaptureLog();
  }
  if (!_options.script.empty()) {
    std::string error;
    if (!HeadlessScript::Load(_options.script, _script, error)) {
      Log::Error("Bad script: " + error);
      return false;
    }
  }
  if ((_replayGiven || !_options.replay.empty()) && !LoadReplay()) return false;
  if (_options.simulationOnly) {
    // No window, GL or font: the atlas's layout is all of the art that play reads, and the
    // camera is the design-sized stand-in that an undrawn headless frame also maps through.
    if (_replaying) {
      _drawableWidth = static_cast<int>(_replay.screenWidth);
      _drawableHeight = static_cast<int>(_replay.screenHeight);
    }
    if (!GameAssets::Load(1, GameAssets::Art::LayoutOnly)) return false;
  } else {
    Window::Config config;
    config.headless = _options.headless;
    if (_replaying && _options.headless) {
      // The recorded screen: the same pixels reach the input model and the UI.
      config.headlessWidth = static_cast<int>(_replay.screenWidth);
      config.headlessHeight = static_cast<int>(_replay.screenHeight);
    }
    config.vsync = false;  // the loop paces itself to 60 Hz
    if (!_window.Open(config)) {
      Log::Error(_window.LastError());
      return false;
    }
    if (!_renderer.Init()) return false;
    MainCamera::Set(&_renderer.Camera());
    int w = 0, h = 0;
    _window.DrawableSize(w, h);
    // Art is drawn for the drawable's resolution, between half and twice the design size (atlas pages).
    const float scale = std::clamp(static_cast<float>(h) / 1920.f, 0.5f, 2.f);
    if (!GameAssets::Load(scale)) return false;
  }
  GameSetup::ConfigureUi();
  // SDL opens text input by itself on desktop; the IME should appear only for a focused field.
  TextInput::Stop();
  _pump = std::make_unique<EventPump>(_options.simulationOnly ? nullptr : &_window);

  // Headless runs stay silent and deterministic; a missing sound card only means no output.
  if (!_audio.Init(CueSheet::DefaultDirectory(), !_options.headless, GameSetup::RequiredCues())) return false;
  if (_events) {
    _audio.SetCueListener([this](int number, std::string_view name) { _events->Cue(number, std::string(name)); });
    _audio.SetMusicListener([this](std::string_view name) { _events->Music(std::string(name)); });
  }

  const uint32_t launchSeed = _options.seed.value_or(static_cast<uint32_t>(SDL_GetTicks()));
  Random::Seed(launchSeed);
  GameSettings settings;
  // The first challenge run takes the launch seed when it was asked for, and in every headless run.
  if (_options.seed || _options.headless) settings.seed = launchSeed;
  if (_replaying) {
    settings.leftHanded = _replay.leftHanded;
    settings.language = _replay.language;
  }
  settings.saveDir = _options.saveDir;
  settings.debug = _options.debug;
  settings.headless = _options.headless;
  settings.mode = _options.mode;
  settings.stage = _options.stage;
  LaunchSettings::Configure(settings);
  if (!LaunchSettings::LoadTables()) return false;
  OnlineService::Instance().Configure(LaunchSettings::SaveFolder(), _options.server);
  OnlineService::Instance().SetLockstep(_options.headless);
  GameSetup::RegisterScenes();
  RunEvents::SetListeners([this](const RunEvents::Start& start) { OnRunStarted(start); },
                          [this](int64_t score) { OnRunOver(score); });
  // A replay's or a verifier's runs are someone else's: they never ask for tickets or upload.
  if (!_replaying) RunEvents::SetRecording({std::string(SimulationBuildId()), [this] { return FinishedRunRecord(); }});

  _world = std::make_unique<World>();
  _world->AddSceneLoadedListener([this](const std::string& name) {
    UiInput::Reset();  // a touch or a focused field does not carry into the next scene
    if (_events) _events->Scene(name);
  });
  if (!World::HasScene(_options.scene)) {
    Log::Error("Scene not found: " + _options.scene);
    return false;
  }
  int w = 0, h = 0;
  DrawableSize(w, h);
  _world->GetInput().SetScreenSize(w, h);
  _world->LoadSceneNow(_options.scene);
  return true;
}

void GameApp::DrawableSize(int& width, int& height) const {
  if (_options.simulationOnly) {
    width = _drawableWidth;
    height = _drawableHeight;
  } else {
    _window.DrawableSize(width, height);
  }
}

bool GameApp::FramesDone() const {
  if (_replaying && Time::frameCount >= kReplayStartFrame + static_cast<long long>(_replay.frames) + kReplayOverrunFrames)
    return true;
  return _options.frames >= 0 && Time::frameCount >= _options.frames;
}

void GameApp::Shutdown() {
  // A run cut short proves nothing: its record is not written.
  if (_recorder.Recording() && !_options.record.empty())
    std::fprintf(stderr, "ringwash: the run did not reach game over; no record written to %s\n", _options.record.c_str());
  if (_replaying && !_replayEnded) {
    Log::Error("The replay did not reach a game over; the record's is at frame " + std::to_string(_replay.frames));
    _exitCode = 1;
  }
  RunEvents::SetListeners({}, {});
  RunEvents::SetRecording({});
  _world.reset();
  OnlineService::Instance().Shutdown();
  MainCamera::Set(nullptr);
}

GameApp::~GameApp() {
  if (_replaySaveDir.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(_replaySaveDir, ignored);
}

void GameApp::InjectScriptedTouches() {
  int w = 0, h = 0;
  DrawableSize(w, h);
  while (_nextTouch < _script.touches.size() && _script.touches[_nextTouch].frame <= Time::frameCount) {
    const HeadlessScript::Touch& t = _script.touches[_nextTouch++];
    if (t.frame < Time::frameCount) continue;
    PlatformEvent e;
    e.type = t.phase == HeadlessScript::Touch::Phase::Began   ? PlatformEvent::Type::FingerDown
             : t.phase == HeadlessScript::Touch::Phase::Moved ? PlatformEvent::Type::FingerMove
                                                              : PlatformEvent::Type::FingerUp;
    e.x = t.x * static_cast<float>(w);
    e.y = t.y * static_cast<float>(h);
    e.fingerId = t.finger;
    _pump->Inject(e);
  }
}

namespace {
// Scripted taps use a finger of their own, apart from the script's touches.
constexpr int64_t kScriptedTapFinger = 1000;

// There is no default case, so a compiler can warn when a new platform key is not handled here.
// None gives nullopt, and the callers then send nothing to the input model.
std::optional<Input::Key> ToInputKey(PlatformEvent::Key key) {
  switch (key) {
    case PlatformEvent::Key::Left: return Input::Key::Left;
    case PlatformEvent::Key::Right: return Input::Key::Right;
    case PlatformEvent::Key::Escape: return Input::Key::Escape;
    case PlatformEvent::Key::F11: return Input::Key::F11;
    case PlatformEvent::Key::Enter: return Input::Key::Return;
    case PlatformEvent::Key::F1: return Input::Key::F1;
    case PlatformEvent::Key::None: break;
  }
  return std::nullopt;
}
// SDL numbers buttons 1 left, 2 middle, 3 right; the input model 0 left, 1 right, 2 middle.
int ToInputButton(uint8_t sdlButton) {
  switch (sdlButton) {
    case 1: return 0;
    case 3: return 1;
    case 2: return 2;
    // Extra buttons, such as 4 and 5 on the side of a mouse, have no counterpart; HandleEvents
    // drops the negative result.
    default: return -1;
  }
}
}  // namespace

void GameApp::InjectScriptedTaps() {
  int w = 0, h = 0;
  DrawableSize(w, h);
  PlatformEvent e;
  e.fingerId = kScriptedTapFinger;
  if (_tapReleaseFrame == Time::frameCount) {
    e.type = PlatformEvent::Type::FingerUp;
    e.x = _tapPoint.x;
    e.y = _tapPoint.y;
    _pump->Inject(e);
    _tapReleaseFrame = -1;
  }
  while (_nextTap < _script.taps.size() && _script.taps[_nextTap].frame <= Time::frameCount) {
    const HeadlessScript::Tap& tap = _script.taps[_nextTap++];
    if (tap.frame < Time::frameCount) continue;
    Vec2 at;
    if (!UiInput::FindTapTarget(tap.target, at)) {
      Log::Warning("Tap target not found: " + tap.target);
      continue;
    }
    // The UI answers in engine screen pixels (y up); fingers arrive top-down.
    _tapPoint = {at.x, static_cast<float>(h) - at.y};
    e.type = PlatformEvent::Type::FingerDown;
    e.x = _tapPoint.x;
    e.y = _tapPoint.y;
    _pump->Inject(e);
    _tapReleaseFrame = Time::frameCount + 2;
  }
}

// Typed text arrives as SDL delivers it: events of at most 31 bytes, cut between characters.
void GameApp::InjectScriptedText() {
  while (_nextText < _script.texts.size() && _script.texts[_nextText].frame <= Time::frameCount) {
    const HeadlessScript::Text& typed = _script.texts[_nextText++];
    if (typed.frame < Time::frameCount) continue;
    for (std::string_view piece : HeadlessScript::TextPieces(typed.text, sizeof(PlatformEvent::text) - 1)) {
      PlatformEvent e;
      e.type = PlatformEvent::Type::TextInput;
      e.textLength = static_cast<uint8_t>(piece.copy(e.text, piece.size()));
      _pump->Inject(e);
    }
  }
}

void GameApp::InjectScriptedKeys() {
  PlatformEvent e;
  // The release goes out before new presses, so a key scripted at frames 7 and 8 is let go and
  // pressed again at 8.
  if (_keyToRelease != PlatformEvent::Key::None) {
    e.type = PlatformEvent::Type::KeyUp;
    e.key = _keyToRelease;
    _pump->Inject(e);
    _keyToRelease = PlatformEvent::Key::None;
  }
  while (_nextKey < _script.keys.size() && _script.keys[_nextKey].frame <= Time::frameCount) {
    const HeadlessScript::Key& key = _script.keys[_nextKey++];
    if (key.frame < Time::frameCount) continue;
    using K = PlatformEvent::Key;
    // Right is what remains after the other three names, which holds because Parse rejects any
    // name outside the four. A new name in IsScriptKey needs its own branch here.
    const K k = key.key == "F1" ? K::F1 : key.key == "Escape" ? K::Escape : key.key == "Left" ? K::Left : K::Right;
    e.type = PlatformEvent::Type::KeyDown;
    e.key = k;
    _pump->Inject(e);
    _keyToRelease = k;
  }
}

void GameApp::HandleEvents(std::span<const PlatformEvent> events) {
  const Input& input = _world->GetInput();
  _recorder.BeginFrame(Time::frameCount);
  for (const PlatformEvent& e : events) {
    switch (e.type) {
      case PlatformEvent::Type::Quit:
      case PlatformEvent::Type::Terminating: _quit = true; break;
      case PlatformEvent::Type::KeyDown:
        if (!e.repeat && (e.key == PlatformEvent::Key::F11 || (e.key == PlatformEvent::Key::Enter && e.alt)))
          _window.ToggleFullscreen();
        else if (!e.repeat && e.key == PlatformEvent::Key::Enter)
          UiInput::OnSubmit();
        break;
      default: break;
    }
    RunInput in;
    if (!RunInputs::FromEvent(e, input.ScreenWidth(), input.ScreenHeight(), in)) {
      Apply(e);
      continue;
    }
    if (_replaying) continue;  // the viewer's own touches do not steer a replay
    // The simulation takes the input exactly as its record will replay it.
    if (const auto made = RunInputs::ToEvent(in, input.ScreenWidth(), input.ScreenHeight())) Apply(*made);
    _recorder.Note(in);
  }
  if (_replaying) FeedReplayInputs();
}

void GameApp::FeedReplayInputs() {
  const Input& input = _world->GetInput();
  while (_nextReplayInput < _replay.inputs.size() &&
         static_cast<long long>(_replay.inputs[_nextReplayInput].frame) + kReplayStartFrame <= Time::frameCount) {
    const RunInput& in = _replay.inputs[_nextReplayInput++];
    if (const auto made = RunInputs::ToEvent(in, input.ScreenWidth(), input.ScreenHeight())) Apply(*made);
    _recorder.Note(in);  // the replay records itself: its result is compared with the record's
  }
}

void GameApp::OnRunStarted(const RunEvents::Start& start) {
  const Input& input = _world->GetInput();
  RunRecord header;
  header.build = std::string(SimulationBuildId());
  header.seed = start.seed;
  header.mode = RunRecord::Mode::Challenge;
  header.leftHanded = start.leftHanded;
  header.language = static_cast<uint8_t>(start.language);
  header.screenWidth = static_cast<uint32_t>(std::max(input.ScreenWidth(), 1));
  header.screenHeight = static_cast<uint32_t>(std::max(input.ScreenHeight(), 1));
  _recorder.Start(header);
  if (_replaying && Time::frameCount != kReplayStartFrame) {
    Log::Error("The replayed run began at frame " + std::to_string(Time::frameCount) + ", not at the first");
    _exitCode = 1;
    _quit = true;
  }
}

void GameApp::OnRunOver(int64_t score) {
  if (!_recorder.Recording()) return;
  _recorder.Finish(score);
  const RunRecord& run = _recorder.Run();
  if (_replaying) {
    _replayEnded = true;
    if (run.score != _replay.score || run.frames != _replay.frames) {
      Log::Error("The replay ended with score " + std::to_string(score) + " at frame " + std::to_string(run.frames) +
                 "; the record says score " + std::to_string(_replay.score) + " at frame " +
                 std::to_string(_replay.frames));
      _exitCode = 1;
    }
  } else if (_recorder.Full()) {
    Log::Error("The run had more inputs than a record holds; no record written");
    if (!_options.record.empty()) _exitCode = 1;
  } else if (!_options.record.empty()) {
    std::string error;
    if (WriteRunRecordFile(_options.record, run, error)) {
      // On stderr, not the log: a recorded run's events stay those of its replay.
      std::fprintf(stderr, "ringwash: run record written to %s (score %lld, %u frames)\n", _options.record.c_str(),
                   static_cast<long long>(score), run.frames);
    } else {
      Log::Error(error);
      _exitCode = 1;
    }
  }
  // A replay ends with its run, in a window too (nothing after it is the record's: the viewer's own
  // touches do not reach the game); so does a headless recording.
  if (_replaying || (_options.headless && !_options.record.empty())) _quit = true;
}

std::string GameApp::FinishedRunRecord() const {
  if (_replaying || _recorder.Recording() || _recorder.Full()) return {};
  RecordProblem problem;
  const std::vector<uint8_t> bytes = EncodeRunRecord(_recorder.Run(), problem);
  if (bytes.empty()) Log::Error("The run's record does not encode: " + problem.message);
  return std::string(bytes.begin(), bytes.end());
}

void GameApp::Apply(const PlatformEvent& e) {
  Input& input = _world->GetInput();
  switch (e.type) {
    case PlatformEvent::Type::FingerDown: input.OnFingerDown(e.fingerId, e.x, e.y); break;
    case PlatformEvent::Type::FingerMove: input.OnFingerMove(e.fingerId, e.x, e.y); break;
    case PlatformEvent::Type::FingerUp: input.OnFingerUp(e.fingerId, e.x, e.y); break;
    case PlatformEvent::Type::MouseDown:
    case PlatformEvent::Type::MouseUp:
      if (int b = ToInputButton(e.mouseButton); b >= 0)
        input.OnMouseButton(b, e.type == PlatformEvent::Type::MouseDown, e.x, e.y);
      break;
    case PlatformEvent::Type::MouseMove: input.OnMouseMove(e.x, e.y); break;
    case PlatformEvent::Type::DrawableResized: input.SetScreenSize(e.width, e.height); break;
    case PlatformEvent::Type::TextInput: UiInput::OnTextInput(e.Text()); break;
    case PlatformEvent::Type::TextEditing: UiInput::OnTextEditing(e.Text(), e.editCursor); break;
    case PlatformEvent::Type::TextBackspace: UiInput::OnBackspace(); break;
    case PlatformEvent::Type::KeyDown:
    case PlatformEvent::Type::KeyUp:
      if (auto k = ToInputKey(e.key)) input.OnKey(*k, e.type == PlatformEvent::Type::KeyDown);
      break;
    case PlatformEvent::Type::FocusGained: _world->BroadcastFocus(true); break;
    case PlatformEvent::Type::FocusLost:
      input.CancelAll();
      _world->BroadcastFocus(false);
      break;
    case PlatformEvent::Type::Minimized:
    case PlatformEvent::Type::WillEnterBackground: _world->BroadcastPause(true); break;
    case PlatformEvent::Type::Restored:
    case PlatformEvent::Type::DidEnterForeground: _world->BroadcastPause(false); break;
    default: break;
  }
}

void GameApp::Frame(bool draw) {
  Time::BeginFrame();
  Time::realtimeSinceStartup = Clock::Now();
  std::span<const PlatformEvent> events = _pump->Pump();
  if (!_script.touches.empty() || !_script.taps.empty() || !_script.texts.empty() || !_script.keys.empty()) {
    InjectScriptedTouches();
    InjectScriptedTaps();
    InjectScriptedText();
    InjectScriptedKeys();
    events = _pump->Events();
  }
  World& world = *_world;
  {
    int w = 0, h = 0;
    DrawableSize(w, h);
    UiCanvas::SetScreenSize(w, h);
  }
  // Answers from the ranking server reach their callbacks here, on the main thread.
  OnlineService::Instance().DeliverFinished();
  world.GetInput().BeginFrame();
  HandleEvents(events);
  world.GetInput().EndFrame();

  world.StartPendingComponents();
  world.UpdateComponents();
  world.AdvanceTweensAndSequences(Time::deltaTime, Time::unscaledDeltaTime);
  world.StepPhysics(Time::deltaTime);
  world.LateUpdateComponents();
  _audio.Advance(Time::unscaledDeltaTime);

  while (_events && _nextProbe < _script.probes.size() && _script.probes[_nextProbe] <= Time::frameCount) {
    if (_script.probes[_nextProbe++] < Time::frameCount) continue;
    nlohmann::ordered_json probe;
    GameSetup::FillProbe(probe);
    _events->Probe(probe);
  }
  if (_events && TransformsDue()) _events->Transforms(world);
  if (_stopWhen && _stopWhen()) _quit = true;
  // Headless, no one sees a frame that is not photographed: the state is the same without drawing it.
  if ((draw && !_options.headless) || ScreenshotDue()) Render();
  world.EndFrame();
}

// The entries are ranges that may overlap, so all are tested instead of using an index. Frame 10
// until 20 every 5 covers 10, 15 and 20; a frame covered twice still prints once.
bool GameApp::TransformsDue() const {
  return std::any_of(_script.transforms.begin(), _script.transforms.end(),
                     [](const HeadlessScript::Transforms& t) { return t.Covers(Time::frameCount); });
}

// A match makes Frame draw even in a headless run or on a frame that --speed would not show.
bool GameApp::ScreenshotDue() const {
  for (const auto& shot : _options.screenshots)
    if (shot.first == Time::frameCount) return true;
  return false;
}

void GameApp::Render() {
  int w = 0, h = 0;
  DrawableSize(w, h);
  _renderer.BeginFrame(w, h, Color::Hex(0x1d2a3a));
  RenderScene::Submit(_renderer);
  ScreenEffects::RenderWorld(_renderer);  // nothing to do unless a world effect is on
  _renderer.EndFrame();
  ScreenEffects::RenderOverlays(_renderer);
  for (const auto& [frame, path] : _options.screenshots)
    if (frame == Time::frameCount && !_renderer.Screenshot(path)) Log::Error("Screenshot failed: " + path);
  _window.SwapBuffers();
}

}  // namespace rw
