// The text pop: a text swells and settles back when shown or changed.
#pragma once

#include "engine/Component.h"

namespace rw {

class TextRenderer;

class TextPopAnimation : public Component {
 public:
  TextRenderer* _text = nullptr;
  float _duration = 0.25f;
  float amplitude = 0.35f;
  bool useRealTime = true;

  void Play();
  bool IsPlaying() const { return _playing; }
  float Progress() const;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  float _baseSize = 1;
  float _timer = 0;
  bool _playing = false;
};

}  // namespace rw
