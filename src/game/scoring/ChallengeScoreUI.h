// The challenge's running score: climbs to the real score a few points per frame, blinking.
#pragma once

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Vector.h"

namespace rw {

// Keeps the shown score apart from its target, so callers set a target and can ask when the
// display has caught up.
class TextRenderer;

class ChallengeScoreUI : public Component {
 public:
  TextRenderer* _scoreText = nullptr;
  Color _blinkColor{1, 0.5f, 0.7f, 1};
  float _gaugeSpeedBase = 0.5f;
  float _blinkSpeed = 0.01f;
  float _scaleAnimDuration = 1;
  // Peaks at 15% of the duration, where the text is 1.15 times its original size, then eases back.
  Curve _scaleAnimCurve{{0, 0}, {0.15f, 1}, {1, 0}};
  float _scaleAnimiBaseScale = 0.15f;
  float _maxSpeed = 5;

  void SetDstScore(float d);
  bool IsScoreSameWithDstScore() const { return _score == _dstScore; }
  float ShownScore() const { return _score; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void ShowNumber();
  float _dstScore = 0, _score = 0, _speed = 0, _blinkAnimTimer = 0, _scaleAnimTimer = 0;
  Color _orgColor;
  float _orgSize = 1;
  bool _startScaleAnim = false, _updateScaleAnim = false;
  // No score from zero up truncates to -1, so the first ShowNumber writes even a 0.
  int _shown = -1;
};

}  // namespace rw
