// The text pop: a text swells and settles back when shown or changed.
#pragma once

#include <algorithm>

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
  // The most the text swells to, times its size.
  float LargestScale() const { return 1 + std::max(amplitude, 0.f); }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  float _baseSize = 1;
  float _timer = 0;
  bool _playing = false;
};

}  // namespace rw
