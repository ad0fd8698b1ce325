// The ready and start captions and their timing.
#include "game/level/ReadyAndStartUI.h"

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/art/Palette.h"
#include "game/shared/FrontendKit.h"
#include "ui/TextPop.h"
#include "ui/UiFactory.h"
#include "ui/UiText.h"

namespace rw {
namespace {

// Steps through the two captions as a small state machine, advanced by OnUpdate once Play has
// started it. Each caption pops until its TextPop reports full progress, then a timed pause
// follows; after the second pause the stored callback runs and the machine returns to Wait. At
// most one state is handled per update, so every change of state takes effect on the next one.
constexpr int kSE_READY = 57;
constexpr int kSE_START = 58;

// Both captions are centred on the same point, which is why one is switched off when the other
// comes on.
TextPop& Caption(SceneObject& parent, const char* name, const char* key, Color color, float size) {
  UiText& text = FrontendKit::KeyedText(parent, name, key, size, Palette::kWhite, UiRect::Anchor::Center, {0, 120},
                                        {1000, 300});
  text.outlineWidth = 10;
  text.outlineColor = color;
  text.shadowOffset = {0, -10};
  text.shadowColor = Palette::Alpha(Palette::kInk, 0.3f);
  text.wrap = false;
  text.raycastTarget = false;
  return text.Object().AddComponent<TextPop>();
}

}  // namespace

ReadyAndStartUI& ReadyAndStartUI::Create(SceneObject& canvas) {
  World::CreationBatch batch(canvas.GetWorld());
  SceneObject& root = UiFactory::Group(canvas, "ReadyAndStartUI", UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
  root.SetTag("GameUI");
  auto& ui = root.AddComponent<ReadyAndStartUI>();
  ui._readyTa = &Caption(root, "Ready", "Ready", Palette::kWaterDeep, 150);
  // Sized so that the widest start caption ("スタート！") stays inside the ring's walls.
  ui._startTa = &Caption(root, "Start", "Start", Palette::Shade(Palette::kUiAccent, 0.3f), 160);
  return ui;
}

void ReadyAndStartUI::Hide() {
  if (_readyTa) _readyTa->Object().SetActive(false);
  if (_startTa) _startTa->Object().SetActive(false);
}

void ReadyAndStartUI::Play(std::function<void()> onComplete) {
  if (_readyTa) {
    _readyTa->Object().SetActive(true);
    _readyTa->Play();
  }
  _cueSource.Play(kSE_READY);
  // Starts the sequence from whatever state it was in; the new callback replaces one that hasn't
  // run yet.
  _state = State::Play_Ready;
  _onComplete = std::move(onComplete);
}

void ReadyAndStartUI::OnUpdate() {
  switch (_state) {
    case State::Play_Ready:
      // A missing caption counts as finished, so the sequence still reaches the callback.
      if (!_readyTa || _readyTa->Progress() >= 1) {
        _timer = 0;
        _state = State::Play_ToStart;
      }
      break;
    case State::Play_ToStart:
      _timer += Time::deltaTime;
      // Ends on the first update that reaches the limit: with a wait of 1 and updates of 0.3
      // seconds that is the fourth, at 1.2. The excess isn't carried over, as the timer restarts
      // from 0 for the next pause.
      if (_timer >= _waitToPlayStart) {
        if (_readyTa) _readyTa->Object().SetActive(false);
        if (_startTa) _startTa->Object().SetActive(true);
        _cueSource.Play(kSE_START);
        if (_startTa) _startTa->Play();
        _state = State::Play_Start;
      }
      break;
    case State::Play_Start:
      if (!_startTa || _startTa->Progress() >= 1) {
        _timer = 0;
        _state = State::Play_ToFinish;
      }
      break;
    case State::Play_ToFinish:
      _timer += Time::deltaTime;
      if (_timer >= _waitToFinish) {
        if (_startTa) _startTa->Object().SetActive(false);
        _state = State::Finished;
      }
      break;
    case State::Finished:
      // Left before the call, so the callback sees Wait from GetState and isn't run again on the
      // next update.
      _state = State::Wait;
      if (_onComplete) _onComplete();
      break;
    case State::Wait: break;
  }
}

}  // namespace rw
