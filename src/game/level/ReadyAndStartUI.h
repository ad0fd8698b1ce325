// The captions at the start of a level: "ready" pops in, a pause, "start" pops in, a pause, then the
// level is told to begin. Counts game time, so it waits while play is frozen.
#pragma once

#include <functional>

#include "audio/CuePlayer.h"
#include "engine/Component.h"

namespace rw {

class SceneObject;
class TextPop;

class ReadyAndStartUI : public Component {
 public:
  enum class State { Wait = 0, Play_Ready = 1, Play_ToStart = 2, Play_Start = 3, Play_ToFinish = 4, Finished = 5 };

  // Builds both captions (tagged "GameUI") under a canvas.
  static ReadyAndStartUI& Create(SceneObject& canvas);

  void Play(std::function<void()> onComplete);
  void Hide();
  State GetState() const { return _state; }

  // Scene data.
  TextPop* _readyTa = nullptr;
  TextPop* _startTa = nullptr;
  float _waitToPlayStart = 1;
  float _waitToFinish = 1;

 protected:
  void OnStart() override { Hide(); }
  void OnUpdate() override;

 private:
  CuePlayer _cueSource;
  State _state = State::Wait;
  std::function<void()> _onComplete;
  float _timer = 0;
};

}  // namespace rw
