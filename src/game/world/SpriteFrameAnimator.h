// Plays a sprite's atlas frames on a renderer: named clips with a pace and looping, a speed,
// game or real time, and a callback when a one-shot clip ends (the animation-end event).
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "engine/Component.h"

namespace rw {

class SpriteRenderer;
struct AtlasRegion;

class SpriteFrameAnimator : public Component {
 public:
  static constexpr int kMaxFrames = 12;
  SpriteRenderer* renderer = nullptr;
  float speed = 1;
  bool useRealTime = false;
  std::function<void()> onAnimEnd;
  // Called with the frame index each time the clip enters a frame (footstep events).
  std::function<void(int)> onFrame;

  // Starts a clip from its first frame (a cross-fade with no blend time). A clip without drawn
  // frames keeps the renderer's picture but still times out and reports its end.
  void Play(std::string_view clip, float frameSeconds, bool loop);
  bool IsPlaying() const { return _playing; }
  std::string_view Clip() const { return _clip; }
  int Frame() const { return _frame; }

 protected:
  void OnUpdate() override;

 private:
  void Show();
  std::array<const AtlasRegion*, kMaxFrames> _frames{};
  std::string_view _clip;
  int _count = 0;
  int _frame = 0;
  float _frameSeconds = 0.1f;
  float _timer = 0;
  bool _loop = true;
  bool _playing = false;
};

}  // namespace rw
