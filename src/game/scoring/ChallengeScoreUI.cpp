// Challenge score number.
#include "game/scoring/ChallengeScoreUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/FloatMath.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "render/TextRenderer.h"

namespace rw {

// Runs the shown score towards a target set by SetDstScore, which fixes a step per update and
// requests a size pop. OnUpdate then adds the step, blinks the colour until the target is reached,
// and plays the pop independently. OnStart must first record the original colour and size, because
// both animations return to them.
void ChallengeScoreUI::OnStart() {
  if (!_scoreText) return;
  _orgColor = _scoreText->style.color;
  _orgSize = _scoreText->style.size;
  ShowNumber();
}

void ChallengeScoreUI::SetDstScore(float d) {
  _dstScore = d;
  if (d < _score) _score = d;
  // The step aims to close the gap in _gaugeSpeedBase seconds: a gap of 100 at 60 frames a second
  // gives about 3.3 per update, or 30 updates. Gaps above 150 hit the cap of 5 and take longer.
  _speed = std::min((d - _score) * Time::deltaTime / _gaugeSpeedBase, _maxSpeed);
  _startScaleAnim = true;
}

void ChallengeScoreUI::ShowNumber() {
  const int n = static_cast<int>(_score);
  if (n == _shown || !_scoreText) return;
  _shown = n;
  _scoreText->SetText(std::to_string(n));
}

void ChallengeScoreUI::OnUpdate() {
  if (!_scoreText) return;
  if (_score < _dstScore) {
    _score += _speed;
    if (_score >= _dstScore) {
      _score = _dstScore;
      _scoreText->style.color = _orgColor;
      _blinkAnimTimer = 0;
    } else {
      _blinkAnimTimer += _blinkSpeed;
      _scoreText->style.color = Color::Lerp(_orgColor, _blinkColor, std::fabs(FloatMath::Sin(_blinkAnimTimer)));
    }
    ShowNumber();
  }
  if (_startScaleAnim) {
    _startScaleAnim = false;
    _updateScaleAnim = true;
    _scaleAnimTimer = 0;
  }
  if (_updateScaleAnim) {
    _scaleAnimTimer += Time::deltaTime;
    const float t = _scaleAnimTimer / _scaleAnimDuration;
    if (t >= 1) {
      _updateScaleAnim = false;
      _scoreText->style.size = _orgSize;
    } else {
      _scoreText->style.size = _orgSize * (1 + _scaleAnimCurve.Evaluate(t) * _scaleAnimiBaseScale);
    }
  }
}

}  // namespace rw
