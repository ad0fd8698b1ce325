// Wall cell decay, cleaning and death.
#include "game/world/OuterWallCell.h"

#include <algorithm>

#include "audio/CuePlayer.h"
#include "game/controller/CueSheet_0.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/TagLookup.h"
#include "game/world/IWallRunner.h"
#include "game/world/Bomb.h"
#include "render/SpriteRenderer.h"

namespace rw {

namespace {
// Runs the life of a wall cell as a state machine driven by OnUpdate. StartDecay moves a normal
// cell into the three decay stages, which share one timer and blend the colour towards the next
// stage's; the last stage leads to Dead, which reports to the player once. Clean leaves the decay
// stages for IsAbsorbed, where the mark is flung off before the cell is normal again. Flushing
// freezes the timer.
bool IsFlushing() {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  return game && game->_isFlushing;
}
}  // namespace

// Remembers the resting placement before play changes it. _defaultDecayRot holds the bomb's
// rotation, not the decay mark's.
void OuterWallCell::OnCreate() {
  if (_decaySprite) _defaultDecayLocalPos = _decaySprite->GetTransform().LocalPosition();
  if (_bomb) {
    _defaultDecayRot = _bomb->GetTransform().LocalEulerAngles();
    _defaultBombScale = _bomb->GetTransform().LocalScale();
  }
}

// Looks the player up again on each call because the cell outlives the player's scene. The state
// is left alone: a Dead cell must go through Reflesh first, or it would report its death again now
// that _isGameOver is cleared.
void OuterWallCell::Init() {
  _player = TagLookup::FindWithTag<IWallRunner>("Player");
  if (_explosionSprite) _explosionSprite->SetActive(false);
  if (_bomb) _bomb->GetTransform().SetRotationZ(_defaultDecayRot.z);
  if (_spriteRenderer) _spriteRenderer->color = _normalColor;
  _updateFliped.Init(_decaySprite, _player ? &_player->RunnerTransform() : nullptr);
  _cuePlayer = _player ? &_player->GetCuePlayer() : nullptr;
  if (_bomb) {
    _bomb->SetCuePlayer(_cuePlayer);
    _bomb->GetTransform().SetLocalScale(_defaultBombScale);
    _bomb->Init();
  }
  _isGameOver = false;
}

void OuterWallCell::StartDecay(float secToMax) {
  switch (_state) {
    case State::Normal:
      if (_decaySprite) {
        _decaySprite->GetTransform().SetLocalPosition(_defaultDecayLocalPos);
        _decaySprite->GetTransform().SetLocalEulerAngles({});
        _decaySprite->SetActive(true);
      }
      // The decay mark shows its bomb as it appears.
      if (_bomb) _bomb->Object().SetActive(true);
      // Rearms the fling, so that a later Clean starts it from the beginning.
      _updateFliped.Reflesh();
      if (_bomb) _bomb->InitToStartDecay(secToMax);
      _timeToMaxDecay = secToMax;
      _decayingTimer = 0;
      _state = State::Decaying;
      break;
    case State::IsAbsorbed:
      // The mark is still flying off, so the request is stored and OnUpdate starts it after the
      // fling. A second request replaces the first time. Calls during the decay stages or after
      // death are ignored.
      _toDecay = true;
      _toDecayTime = secToMax;
      break;
    default:
      break;
  }
}

bool OuterWallCell::UpdateColor(float& nextCntr, Color& color, float timer, float startTimeRate,
                                float endTimeRate, Color prevColor, Color nextColor) const {
  timer += Time::deltaTime;
  const float end = _timeToMaxDecay * endTimeRate;
  const float start = _timeToMaxDecay * startTimeRate;
  // The timer is capped at the stage's end, so a long frame cannot skip into the next stage. With
  // 10 seconds and rates 0.5 and 0.8, the stages end at 5, 8 and 10 seconds; at 6.5 seconds the
  // blend is (6.5 - 5) / 3 = 0.5.
  nextCntr = std::min(timer, end);
  const float span = end - start;
  // A stage of no length goes straight to its end colour instead of dividing by zero.
  const float t = span > 0 ? std::clamp((std::min(timer, end) - start) / span, 0.f, 1.f) : 1.f;
  color = Color::Lerp(prevColor, nextColor, t);
  return timer > end;
}

void OuterWallCell::UpdateScaleAnimation(float deltaTime, float addScaleSpeed) {
  if (deltaTime != 0 && _bomb) _bomb->UpdateAnimation(deltaTime, addScaleSpeed);
}

void OuterWallCell::DecayStage(State next, float startRate, float endRate, Color from, Color to) {
  if (IsFlushing()) return;
  Color color;
  // The timer is passed both by value and by reference: UpdateColor reads the old value and writes
  // the advanced one back.
  const bool passed = UpdateColor(_decayingTimer, color, _decayingTimer, startRate, endRate, from, to);
  if (_spriteRenderer) _spriteRenderer->color = color;
  if (passed) {
    // The alarm sounds once, on the change into the danger stage.
    if (CuePlayer* cue = GetCuePlayer(); next == State::Decaying_Danger && cue) cue->Play(CueSheet_0::SE_ALART);
    _state = next;
  }
  UpdateScaleAnimation(Time::deltaTime, _addScaleSpeed);
}

void OuterWallCell::OnUpdate() {
  switch (_state) {
    case State::Normal:
      break;
    case State::IsAbsorbed:
      if (_updateFliped.Update(Time::deltaTime)) {
        // The state must be Normal before StartDecay runs, or the stored request would only be
        // stored again.
        _state = State::Normal;
        if (_bomb) _bomb->GetTransform().SetRotationZ(_defaultDecayRot.z);
        if (_toDecay) {
          _toDecay = false;
          StartDecay(_toDecayTime);
        } else if (_decaySprite) {
          _decaySprite->SetActive(false);
        }
      }
      break;
    case State::Decaying:
      DecayStage(State::Decaying_Warning, 0, _warningTimeRate, _normalColor, _warningColor);
      break;
    case State::Decaying_Warning:
      DecayStage(State::Decaying_Danger, _warningTimeRate, _dangerTimeRate, _warningColor, _dangerColor);
      break;
    case State::Decaying_Danger:
      if (_bomb) _bomb->UpdateShakeAnimation(Time::deltaTime);
      DecayStage(State::Dead, _dangerTimeRate, 1, _dangerColor, _deadlColor);
      break;
    case State::Dead:
      // Dead lasts until Reflesh, Die or the flush water, so the flag keeps the player from being
      // told again each frame.
      if (!_isGameOver) {
        if (_player) _player->DeadByWallDecayed(this);
        _isGameOver = true;
      }
      break;
  }
}

// Returns true only for a cell that was decaying, so callers can tell a real cleaning from a touch
// on a normal, absorbed or dead one.
bool OuterWallCell::Clean() {
  if (_state == State::Normal || _state == State::IsAbsorbed || _state == State::Dead) return false;
  _decayingTimer = 0;
  if (_spriteRenderer) _spriteRenderer->color = _normalColor;
  _state = State::IsAbsorbed;
  return true;
}

void OuterWallCell::Reflesh() {
  Clean();
  // Drops a stored decay, so it cannot start in the next level.
  _toDecay = false;
  _updateFliped.Reflesh();
  if (_bomb) _bomb->Reflesh();
  _state = State::Normal;
  if (_decaySprite) _decaySprite->SetActive(false);
}

Vec3 OuterWallCell::SpritePos() const { return _sprite ? _sprite->GetTransform().Position() : GetTransform().Position(); }

// Leaving the decay and fling states stops OnUpdate from moving the mark while the water drags it.
// The mark stays visible until Die.
void OuterWallCell::OnHitFlushWater() { _state = State::Normal; }

void OuterWallCell::Die() {
  _state = State::Normal;
  // A washed cell is healthy again, so it shows the healthy colour.
  if (_spriteRenderer) _spriteRenderer->color = _normalColor;
  if (_decaySprite) _decaySprite->SetActive(false);
}

// Prefers the mark, so the water carries that away and the cell keeps its place in the ring.
Transform& OuterWallCell::FlushPlacement() { return _decaySprite ? _decaySprite->GetTransform() : GetTransform(); }

}  // namespace rw
