// The frame loop.
#include "app/GameApp.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "app/RecordedInput.h"
#include "backend/OnlineService.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/art/GameAssets.h"
#include "game/GameSetup.h"
#include "platform/Clock.h"
#include "platform/TextInput.h"
#include "render/MainCamera.h"
#include "render/RenderScene.h"
#include "ui/UiCanvas.h"
#include "ui/UiInput.h"
#include "render/ScreenEffects.h"

namespace rw {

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
  if (_options.simulationOnly) {
    // No window, GL or font: the atlas's layout is all of the art that play reads, and the
    // camera is the design-sized stand-in that an undrawn headless frame also maps through.
    if (!GameAssets::Load(1, GameAssets::Art::LayoutOnly)) return false;
  } else {
    Window::Config config;
    config.headless = _options.headless;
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

  Random::Seed(_options.seed.value_or(static_cast<uint32_t>(SDL_GetTicks())));
  GameSettings settings;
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

void GameApp::Replay(const RunRecord& record) {
  _record = &record;
  _nextRecorded = 0;
  _drawableWidth = static_cast<int>(record.screenWidth);
  _drawableHeight = static_cast<int>(record.screenHeight);
}

void GameApp::DrawableSize(int& width, int& height) const {
  if (_options.simulationOnly) {
    width = _drawableWidth;
    height = _drawableHeight;
  } else {
    _window.DrawableSize(width, height);
  }
}

bool GameApp::FramesDone() const { return _options.frames >= 0 && Time::frameCount >= _options.frames; }

void GameApp::Shutdown() {
  _world.reset();
  OnlineService::Instance().Shutdown();
  MainCamera::Set(nullptr);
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
      piece.copy(e.text, piece.size());
      _pump->Inject(e);
    }
  }
}

void GameApp::InjectScriptedKeys() {
  PlatformEvent e;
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
    const K k = key.key == "F1" ? K::F1 : key.key == "Escape" ? K::Escape : key.key == "Left" ? K::Left : K::Right;
    e.type = PlatformEvent::Type::KeyDown;
    e.key = k;
    _pump->Inject(e);
    _keyToRelease = k;
  }
}

void GameApp::InjectRecordedInputs() {
  while (_nextRecorded < _record->inputs.size() && _record->inputs[_nextRecorded].frame <= Time::frameCount) {
    const RunInput& in = _record->inputs[_nextRecorded++];
    int w = 0, h = 0;
    DrawableSize(w, h);
    const std::optional<PlatformEvent> e = RecordedPlatformEvent(in, w, h);
    if (!e) continue;
    if (e->type == PlatformEvent::Type::DrawableResized && _options.simulationOnly) {
      _drawableWidth = e->width;
      _drawableHeight = e->height;
    }
    _pump->Inject(*e);
  }
}

void GameApp::HandleEvents(std::span<const PlatformEvent> events) {
  Input& input = _world->GetInput();
  for (const PlatformEvent& e : events) {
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
      case PlatformEvent::Type::TextInput: UiInput::OnTextInput(e.text); break;
      case PlatformEvent::Type::TextEditing: UiInput::OnTextEditing(e.text, e.editCursor); break;
      case PlatformEvent::Type::TextBackspace: UiInput::OnBackspace(); break;
      case PlatformEvent::Type::KeyUp:
        if (auto k = ToInputKey(e.key)) input.OnKey(*k, false);
        break;
      case PlatformEvent::Type::Quit:
      case PlatformEvent::Type::Terminating: _quit = true; break;
      case PlatformEvent::Type::FocusGained: _world->BroadcastFocus(true); break;
      case PlatformEvent::Type::FocusLost:
        input.CancelAll();
        _world->BroadcastFocus(false);
        break;
      case PlatformEvent::Type::Minimized:
      case PlatformEvent::Type::WillEnterBackground: _world->BroadcastPause(true); break;
      case PlatformEvent::Type::Restored:
      case PlatformEvent::Type::DidEnterForeground: _world->BroadcastPause(false); break;
      case PlatformEvent::Type::KeyDown:
        if (auto k = ToInputKey(e.key)) input.OnKey(*k, true);
        if (!e.repeat && (e.key == PlatformEvent::Key::F11 || (e.key == PlatformEvent::Key::Enter && e.alt)))
          _window.ToggleFullscreen();
        break;
      default: break;
    }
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
  if (_record) {
    InjectRecordedInputs();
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

bool GameApp::TransformsDue() const {
  return std::any_of(_script.transforms.begin(), _script.transforms.end(),
                     [](const HeadlessScript::Transforms& t) { return t.Covers(Time::frameCount); });
}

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
