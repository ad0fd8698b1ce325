// Circular clear-score gauge.
#include "game/scoring/ScoreCircleGaugeUI.h"

#include <algorithm>
#include <cmath>

#include "engine/FloatMath.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/scoring/TextPopAnimation.h"
#include "render/SpriteRenderer.h"
#include "render/TextRenderer.h"

namespace rw {

// Moves a shown score towards a target and draws it as two bead rings, a percentage text, a swell
// and a blink. SetDstScore paints the target ring at once, picks a speed and raises two start
// flags; OnUpdate then carries the shown score up frame by frame and runs the animations. OnStart
// has to run first, because it records the colour and scale that the animations return to. The
// climb and both blinks repaint through ShowFill, sharing the current fill and colour, so neither
// undoes the other.
std::string ScoreCircleGaugeUI::PercentFor(float r) {
  if (r >= 1) return "100%";
  // Counts whole tenths of a percent, rounded down, so a score just short of the maximum cannot
  // read as full: 0.9996 gives 999, shown as 99.9%.
  const int p = static_cast<int>(std::floor(r * 1000));
  const std::string digits = std::to_string(p);
  // A single digit is only the tenth, so the whole part becomes 0: 7 gives 0.7%, while 62 gives
  // 6.2%.
  const std::string whole = digits.size() > 1 ? digits.substr(0, digits.size() - 1) : "0";
  return whole + "." + digits.back() + "%";
}

void ScoreCircleGaugeUI::OnStart() {
  // Read before ShowFill below repaints the beads. With no beads the default colour stays.
  if (!currentBeads.empty()) _orgColor = currentBeads.front()->color;
  _orgScale = GetTransform().LocalScale();
  _currentColor = _orgColor;
  _currentFill = 0;
  ShowFill(dstBeads, 0, dstColor);
  ShowFill(currentBeads, 0, _orgColor);
  _percent = "0.0%";
  if (_percentText) _percentText->SetText(_percent);
}

void ScoreCircleGaugeUI::SetDstScore(float d) {
  _dstScore = d;
  // A target below the shown score pulls it down at once; only rises are animated.
  if (d < _score) _score = d;
  ShowFill(dstBeads, _maxScore > 0 ? d / _maxScore : 1, dstColor);
  // A distance of 90 gives 30 a second, so three seconds. A distance of 15 would give 5, so the
  // base speed of 10 takes over and the climb ends in 1.5 seconds.
  _speed = std::max(_gaugeSpeedBase, (d - _score) / 3);
  _startScaleAnim = true;
  _startBlinkAnim = true;
}

// A bead lights once the fill passes its middle: with 10 beads, a fill of 0.25 reaches 2.5, so
// beads 0 and 1 light and bead 2, whose middle is exactly 2.5, does not.
void ScoreCircleGaugeUI::ShowFill(const std::vector<SpriteRenderer*>& beads, float fill, Color lit) {
  const float n = static_cast<float>(beads.size());
  for (size_t i = 0; i < beads.size(); ++i) {
    // Beads of the current ring that are not lit are see-through, so the target ring shows.
    const bool on = static_cast<float>(i) + 0.5f < fill * n;
    // The ring is recognised by address, so callers must pass the member itself and not a copy.
    const bool current = &beads == &currentBeads;
    beads[i]->color = on ? lit : (current ? Color{0, 0, 0, 0} : emptyColor);
  }
}

void ScoreCircleGaugeUI::SetCurrentColor(Color c) {
  _currentColor = c;
  ShowFill(currentBeads, _currentFill, c);
  if (_percentText) _percentText->style.color = c;
}

void ScoreCircleGaugeUI::UpdatePercent() {
  const float r = _maxScore > 0 ? _score / _maxScore : 1;
  std::string text = PercentFor(r);
  // The text is set again only when its visible digits change, not on each frame of the climb.
  if (text != _percent) {
    _percent = std::move(text);
    if (_percentText) _percentText->SetText(_percent);
  }
}

void ScoreCircleGaugeUI::OnUpdate() {
  const float dt = Time::deltaTime;
  if (_score < _dstScore) {
    _score += _speed * dt;
    _currentFill = _maxScore > 0 ? _score / _maxScore : 1;
    if (_score >= _dstScore) {
      // Landing exactly on the target is what lets IsScoreSameWithDstScore compare floats with ==.
      _score = _dstScore;
    } else if (_textAnimator && !_textAnimator->IsPlaying()) {
      _textAnimator->Play();
    }
    ShowFill(currentBeads, _currentFill, _currentColor);
    UpdatePercent();
  } else if (_score >= _maxScore) {
    // The full gauge blinks in unscaled time, so it goes on while game time is stopped. The
    // absolute sine swings between the original colour (0) and the blink colour (1).
    _gaugeBlinkAnimTimer += Time::unscaledDeltaTime;
    SetCurrentColor(Color::Lerp(_orgColor, _blinkColor, std::fabs(FloatMath::Sin(_gaugeBlinkAnimTimer * _blinkSpeed))));
  }
  // A new target during a swell restarts it from time zero.
  if (_startScaleAnim) {
    _startScaleAnim = false;
    _updateScaleAnim = true;
    _scaleAnimTimer = 0;
  }
  if (_updateScaleAnim) {
    _scaleAnimTimer += dt;
    const float t = _scaleAnimTimer / _scaleAnimDuration;
    if (t >= 1) {
      _updateScaleAnim = false;
      GetTransform().SetLocalScale(_orgScale);
    } else {
      // Scaling starts from the recorded scale, so frames do not add up: at the curve's peak of 1
      // the ring is 1.15 times its normal size.
      GetTransform().SetLocalScale(_orgScale * (1 + _scaleAnimCurve.Evaluate(t) * _scaleAnimiBaseScale));
    }
  }
  if (_startBlinkAnim) {
    _startBlinkAnim = false;
    _updateBlinkAnim = true;
    _gaugeBlinkAnimTimer = 0;
  }
  // Below the maximum only; a full gauge blinks in the branch above, and both use the same timer.
  if (_updateBlinkAnim && _score < _maxScore) {
    _gaugeBlinkAnimTimer += dt;
    SetCurrentColor(Color::Lerp(_orgColor, _blinkColor, std::fabs(FloatMath::Sin(_gaugeBlinkAnimTimer * _blinkSpeed))));
    // The blink lasts its minimum time and also until the climb has arrived, then the original
    // colour is put back.
    if (_gaugeBlinkAnimTimer >= _minBlinkAnimDuration && IsScoreSameWithDstScore()) {
      _updateBlinkAnim = false;
      SetCurrentColor(_orgColor);
    }
  }
}

}  // namespace rw
