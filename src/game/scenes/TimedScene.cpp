// The between-screens scenes' clock.
#include "game/scenes/TimedScene.h"

#include "engine/Time.h"

namespace rw {

void TimedScene::OnUpdate() {
  _timer += Time::deltaTime;
  if (_left || _timer <= WaitTime() || !ReadyToLeave()) return;
  _left = true;
  Leave();
}

}  // namespace rw
