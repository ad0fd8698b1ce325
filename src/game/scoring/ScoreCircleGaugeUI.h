// The stage's circular clear-score gauge: a target ring, a current ring that climbs to it within
// three seconds, the percentage text, a swell on each new target, and a blink once full.
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Vector.h"

namespace rw {

class SpriteRenderer;
class TextPopAnimation;
class TextRenderer;

class ScoreCircleGaugeUI : public Component {
 public:
  // The rings are drawn as beads around the circle; a ring's fill lights its first beads.
  std::vector<SpriteRenderer*> dstBeads;
  std::vector<SpriteRenderer*> currentBeads;
  Color emptyColor{0.86f, 0.89f, 0.94f, 1};
  Color dstColor{0.6f, 0.9f, 0.8f, 1};
  TextRenderer* _percentText = nullptr;
  Color _blinkColor{1, 0.95f, 0.42f, 1};
  float _gaugeSpeedBase = 10;
  float _blinkSpeed = 0.01f;
  TextPopAnimation* _textAnimator = nullptr;
  float _scaleAnimDuration = 1;
  Curve _scaleAnimCurve{{0, 0}, {0.15f, 1}, {1, 0}};
  float _scaleAnimiBaseScale = 0.15f;
  float _minBlinkAnimDuration = 1;
  float _maxScore = 1;

  void SetDstScore(float d);
  bool IsScoreSameWithDstScore() const { return _score == _dstScore; }
  float ShownScore() const { return _score; }
  float CurrentFill() const { return _currentFill; }
  const std::string& PercentText() const { return _percent; }
  // The percentage as shown for a shown score r of the maximum: "0.0%" to "99.9%", then "100%".
  static std::string PercentFor(float ratio);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void ShowFill(const std::vector<SpriteRenderer*>& beads, float fill, Color lit);
  void SetCurrentColor(Color c);
  void UpdatePercent();
  float _dstScore = 0;
  float _score = 0;
  float _speed = 0;
  float _currentFill = 0;
  float _gaugeBlinkAnimTimer = 0, _scaleAnimTimer = 0;
  bool _startScaleAnim = false, _updateScaleAnim = false, _startBlinkAnim = false, _updateBlinkAnim = false;
  Color _orgColor{0.21f, 0.82f, 0.65f, 1};
  Color _currentColor;
  Vec3 _orgScale{1, 1, 1};
  std::string _percent;
};

}  // namespace rw
