// Camera shake on a flush.
#include "game/effects/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/FloatMath.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/controller/SUniqueGameController.h"
#include "render/MainCamera.h"

namespace rw {

// Turns the start of a flush into a vertical shake: OnStart reads the option once, OnUpdate
// compares the flush state with the previous frame's, and Apply hands the offset to the camera.
void GameCamera::Apply(Vec2 offset) {
  _offset = offset;
  (camera ? *camera : MainCamera::Get()).SetShakeOffset(offset);
}

void GameCamera::OnStart() {
  if (SUniqueGameController* game = SUniqueGameController::Instance()) _shakeEnabled = game->Save().ScreenShake();
}

void GameCamera::OnUpdate() {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  const bool flushing = game && game->_isFlushing;
  if (!_isFlushingPrev && flushing) _isShakingCamera = true;
  if (_isShakingCamera) {
    // The clamp makes _timer land exactly on the duration, which the equality test below relies
    // on.
    _timer = std::min(_timer + Time::deltaTime, _shakeDuration);
    const float w = FloatMath::Sin(_timer * _shakeSpeed);
    // Drawn even with the shake off, so the option does not change the rest of the run.
    const float j = static_cast<float>(Random::Range(-1, 2));
    // With the defaults this is 1 up to _timer 0.2, 0.5 at 0.6 and 0 at 1.
    const float f = std::min((_shakeDuration - _timer) / _timeToReduceShaking, 1.f);
    if (_shakeEnabled) Apply({0, (w * _shakeStrength + j * _shakeTRandomStrength) * f});
    if (_timer == _shakeDuration) _isShakingCamera = false;
  }
  if (_isFlushingPrev && !flushing) {
    Apply({});
    // Otherwise the next shake would begin already finished.
    _timer = 0;
  }
  _isFlushingPrev = flushing;
}

}  // namespace rw
