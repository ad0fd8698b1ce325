// The bomb a decaying wall cell carries: a fuse whose spark creeps down over the decay time, a
// pulsing and growing body, a shake in the danger stage, and the explosion of a wall death.
#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"

namespace rw {

class CuePlayer;
class SpriteAnimationEffect;
class SpriteRenderer;

class Bomb : public Component {
 public:
  static constexpr int kMinSpriteOrder = -1000;
  static constexpr int kMaxSpriteOrder = -10;

  // Scene data.
  float _sinMotionSpeed = 540;
  float _sinMotionScale = 1.12f;
  SceneObject* _bombLead = nullptr;
  SceneObject* _bombFire = nullptr;
  SceneObject* _bombBody = nullptr;
  SpriteAnimationEffect* _bombExplosion = nullptr;
  float _bombLeadEndY = 0.4f;
  float _bombFireEndY = 0.12f;
  float _rateToMoveLead = 0.5f;
  float _shakeInterval = 0.1f;
  float _shakeMagnitude = 2;
  float _ecplosionMaxRandomDelay = 0.3f;
  float _hideBombBodyTime = 0.2f;
  float _scaleBaseMax = 2;

  void Init();
  void InitToStartDecay(float duration);
  void UpdateAnimation(float deltaTime, float addScaleSpeed);
  void UpdateShakeAnimation(float deltaTime);
  void Reflesh();
  bool Explode(bool randomDelay);
  static void ResetSpriteOrder() { s_highestSpriteOrder = kMaxSpriteOrder; }
  static int HighestSpriteOrder() { return s_highestSpriteOrder; }

  void SetCuePlayer(CuePlayer* cuePlayer) { _cuePlayer = cuePlayer; }
  Vec3 BodyScale() const;
  int FireOrder() const;
  int BodyOrder() const;
  int LeadOrder() const;

 protected:
  void OnCreate() override;

 private:
  Sequence ExplodeSequence(float delay);
  inline static int s_highestSpriteOrder = 0;
  CuePlayer* _cuePlayer = nullptr;
  SpriteRenderer* _fireSprite = nullptr;
  SpriteRenderer* _bodySprite = nullptr;
  SpriteRenderer* _leadSprite = nullptr;
  Vec3 _defaultBombBodyScale{1, 1, 1};
  Vec3 _defaultBomBodyLocalPos;
  Vec3 _motionScaleBase{1, 1, 1};
  float _bombLeadStartY = 0;
  float _bombFireStartY = 0;
  float _cntr = 0;
  float _shakeCntr = 0;
  float _scaleAnimationTimer = 0;
  float _duration = 3;
};

}  // namespace rw
