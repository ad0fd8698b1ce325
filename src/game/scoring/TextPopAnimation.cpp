// Text pop.
#include "game/scoring/TextPopAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/FloatMath.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "render/TextRenderer.h"

namespace rw {

// Swells a text's size along half a sine wave, starting from the size read once at creation, so
// pops do not build on each other. Play rewinds the timer, which restarts a running pop.
void TextPopAnimation::OnCreate() {
  if (_text) _baseSize = _text->style.size;
}

void TextPopAnimation::Play() {
  _timer = 0;
  _playing = true;
}

// A duration of zero counts as finished, which avoids a division by zero.
float TextPopAnimation::Progress() const { return _duration > 0 ? std::min(_timer / _duration, 1.f) : 1.f; }

void TextPopAnimation::OnUpdate() {
  if (!_playing || !_text) return;
  _timer += useRealTime ? Time::unscaledDeltaTime : Time::deltaTime;
  const float t = Progress();
  // Halfway the sine is 1, so an amplitude of 0.35 gives 1.35 times the size.
  _text->style.size = _baseSize * (1 + amplitude * FloatMath::Sin(t * 3.14159265f));
  if (t >= 1) {
    _playing = false;
    // Puts back the exact size, since the sine at the end is only nearly zero.
    _text->style.size = _baseSize;
  }
}

}  // namespace rw
