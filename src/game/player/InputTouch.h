// Turns the first touch into per-step events: touch began, tap, hold started, hold ended, swipe,
// and the touch position. A plain object its owner steps once per frame.
#pragma once

#include "engine/Vector.h"

namespace rw {

class Input;

class InputTouch {
 public:
  static constexpr float kSwipeMimDistance = 70;

  explicit InputTouch(const Input& input, float timeAstouch = 0.3f) : _input(input), _timeAstouch(timeAstouch) {}

  // One step with the frame's time. If the owner stopped stepping while the tracked touch ended
  // and it is gone by the next step, that step counts as the touch's end (tap or hold ended).
  void ManualUpdate(float deltaTime);

  bool IsTouchDown() const { return _isTouchDown; }
  bool IsTouchUp() const { return _isTouchUp; }
  bool IsTap() const { return _isTap; }
  bool IsJustTouch() const { return _isJustTouch; }
  bool IsTouch() const { return _isTouchingRow; }
  bool IsSwipe() const { return _isSwipe; }
  Vec2 SwipeDir() const { return _swipeDir; }
  Vec2 TouchPos() const { return _touchPos; }

  // Hold threshold in seconds.
  void SetTimeAstouch(float seconds) { _timeAstouch = seconds; }
  float TimeAstouch() const { return _timeAstouch; }

 private:
  const Input& _input;
  float _timeAstouch;
  Vec2 _touchStartPos;
  float _touchTimer = 0;
  bool _isTouchingRow = false;
  bool _isTouch = false;
  bool _isTouchDown = false;
  bool _isTouchUp = false;
  bool _isTap = false;
  bool _isJustTouch = false;
  bool _isSwipe = false;
  Vec2 _swipeDir;
  Vec2 _touchPos;
};

}  // namespace rw
