// Per-step touch events of the first touch.
#include "game/player/InputTouch.h"

#include "engine/Input.h"

namespace rw {

void InputTouch::ManualUpdate(float deltaTime) {
  const bool anyTouch = _input.TouchCount() > 0;
  const Input::Touch* first = anyTouch ? &_input.GetTouch(0) : nullptr;

  if (!_isTouchingRow) {
    _isTouchUp = false;
    _isTap = false;
    if (!first || first->phase != Input::Phase::Began) return;
    _isTouchingRow = true;
    _touchTimer = 0;
    _isJustTouch = true;
    _isSwipe = false;
    _touchPos = _touchStartPos = first->position;
    return;
  }

  _isJustTouch = false;
  // Two or more touches go on (the first is followed); no touch at all means the end went unseen.
  const bool ended = !first || (_input.TouchCount() == 1 && (first->phase == Input::Phase::Ended ||
                                                             first->phase == Input::Phase::Canceled));
  if (!ended) {
    _touchTimer += deltaTime;
    _swipeDir = first->position - _touchStartPos;
    _isSwipe = false;
    if (_swipeDir.Length() > kSwipeMimDistance) {
      _isSwipe = true;
      _touchTimer = 0;
      _touchStartPos = first->position;
    } else if (_touchTimer > _timeAstouch) {
      if (_isTouch) {
        _isTouchDown = false;
      } else {
        _isTouch = true;
        _isTouchDown = true;
      }
    }
  } else {
    _isTouchingRow = false;
    (_isTouch ? _isTouchUp : _isTap) = true;
    _isTouch = false;
    _isTouchDown = false;
    _isSwipe = false;
  }
  if (first) _touchPos = first->position;
}

}  // namespace rw
