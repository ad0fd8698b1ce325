// The between-screens scenes' clock: after a wait in game time, and once the scene agrees (a tap, say),
// the scene leaves, once.
#pragma once

#include "engine/Component.h"

namespace rw {

class TimedScene : public Component {
 protected:
  // Game seconds before the scene may leave.
  virtual float WaitTime() const = 0;
  // Asked every frame once the wait is over, until it answers true.
  virtual bool ReadyToLeave() { return true; }
  virtual void Leave() = 0;

  void OnUpdate() override;
  float Elapsed() const { return _timer; }

 private:
  float _timer = 0;
  bool _left = false;
};

}  // namespace rw
