// Frame animation over atlas regions.
#include "game/world/SpriteFrameAnimator.h"

#include <algorithm>

#include "engine/Time.h"
#include "game/world/PlayFieldArt.h"
#include "render/SpriteRenderer.h"

namespace rw {

// Caches a clip's frames and steps through them by a timer that carries left-over time from one
// update to the next. At most kMaxFrames frames are used.
void SpriteFrameAnimator::Play(std::string_view clip, float frameSeconds, bool loop) {
  _clip = clip;
  _count = std::min(PlayFieldArt::FrameCount(clip), kMaxFrames);
  for (int i = 0; i < _count; ++i) _frames[i] = PlayFieldArt::Find(clip, i);
  // The lower limit keeps the catch-up loop in OnUpdate finite for a zero or negative pace.
  _frameSeconds = std::max(frameSeconds, 0.001f);
  _loop = loop;
  _frame = 0;
  _timer = 0;
  _playing = true;
  Show();
  if (onFrame) onFrame(0);
}

void SpriteFrameAnimator::Show() {
  if (renderer && _count > 0 && _frames[_frame]) renderer->region = _frames[_frame];
}

void SpriteFrameAnimator::OnUpdate() {
  if (!_playing) return;
  _timer += (useRealTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed;
  const int frames = std::max(_count, 1);
  // A long update may pass several frames: 0.12 seconds at a pace of 0.05 advances two and keeps
  // 0.02.
  while (_timer >= _frameSeconds && _playing) {
    _timer -= _frameSeconds;
    if (_frame + 1 < frames) {
      ++_frame;
    } else if (_loop) {
      _frame = 0;
    } else {
      // Cleared before the callback, so a callback that plays another clip leaves the animator
      // running.
      _playing = false;
      if (onAnimEnd) onAnimEnd();
      return;
    }
    Show();
    if (onFrame) onFrame(_frame);
  }
}

}  // namespace rw
