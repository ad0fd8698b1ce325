// The play camera: a vertical shake, fading at its end, each time the flush water starts (unless
// the player turned screen shake off).
#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"

namespace rw {

class Camera2D;

class GameCamera : public Component {
 public:
  float _shakeSpeed = 1;
  float _shakeStrength = 1;
  float _shakeTRandomStrength = 0.1f;
  float _shakeDuration = 1;
  float _timeToReduceShaking = 0.8f;
  // The camera the offset goes to (the main camera when not set).
  Camera2D* camera = nullptr;

  bool IsShaking() const { return _isShakingCamera; }
  // Read from the play options when play starts; off, the camera stays put.
  bool ShakeEnabled() const { return _shakeEnabled; }
  // The camera's offset from where it started.
  Vec2 Offset() const { return _offset; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Apply(Vec2 offset);
  bool _isFlushingPrev = false;
  bool _isShakingCamera = false;
  bool _shakeEnabled = true;
  float _timer = 0;
  Vec2 _offset;
};

}  // namespace rw
