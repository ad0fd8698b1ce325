// A flash that grows and fades out (the blue virus's impact ring, the level's wall impacts).
#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"

namespace rw {

class SpriteRenderer;

class EnemyImpactWallEffect : public Component {
 public:
  bool _isUnscaledDeltaTimeAnim = false;
  float _scaleSpeed = 1.5f;
  float _effectTime = 0.8f;
  float _fadeOutStartTime = 0.3f;

  void StartEffect();
  void Hide();
  void SetColorAlpha(float a);
  SpriteRenderer* Renderer() const { return _renderer; }
  bool IsValid() const { return _isValid; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  SpriteRenderer* _renderer = nullptr;
  float _cntr = 0;
  float _defaultAlpha = 1;
  bool _isValid = false;
  Vec3 _defaultScale{1, 1, 1};
};

}  // namespace rw
