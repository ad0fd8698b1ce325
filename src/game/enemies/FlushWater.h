// The flush water: when the flush starts it stretches across the arena, drags everything its
// front meets, then fades, washing those targets away at the flush rate; when it has drained the
// flush ends and the combo gets extra time.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Vector.h"

namespace rw {

class IFlushWaterTarget;
class ScoreManager;
class SpriteRenderer;

class FlushWater : public Component {
 public:
  enum class State { Wait = 0, Flow = 1 };
  SpriteRenderer* _watereRenderer = nullptr;
  SpriteRenderer* _splashRenderer = nullptr;
  Transform* _splashSprite = nullptr;
  // The front's shape: it meets things only while the water flows (at rest it lies off the field,
  // where flung decay marks can still fly).
  Component* frontShape = nullptr;
  Curve _scaleCurve{{0, 0}, {1, 1}};
  float _fromScale = 1;
  float _toScale = 5;
  float _scaleTimeDuration = 2;
  float _alfaDownSpeed = 1;
  float _alfaDownTime = 1;
  float _addComboTime = 5;
  // The level's score manager (the level manager's `Score`).
  ScoreManager* _scene = nullptr;

  // A contact of the water's front (relayed from the front's own shape).
  void OnWaterContact(SceneObject& other);
  State GetState() const { return _state; }
  size_t TargetCount() const { return _targets.size(); }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void SetAlpha(float a);
  std::vector<IFlushWaterTarget*> _targets;
  State _state = State::Wait;
  float _timer = 0;
  Color _defaultColor;
  Vec3 _defaultPos;
  Vec3 _defaultScale{1, 1, 1};
};

// Hands the front's contacts to the water.
class FlushWaterFront : public Component {
 public:
  FlushWater* water = nullptr;

 protected:
  void OnContactBegin(SceneObject& other) override {
    if (water) water->OnWaterContact(other);
  }
};

}  // namespace rw
