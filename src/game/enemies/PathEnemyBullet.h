// A yellow virus's bullet: flies straight and blinks; infects (or kills) the runner it meets and
// flies on; bursts into smoke on a wall cell; lives ten seconds.
#pragma once

#include "engine/Handle.h"
#include "engine/Component.h"
#include "engine/Vector.h"
#include "game/world/IFlushWaterTarget.h"

namespace rw {

class EntityPlacerBelongPath;
class PathPlayer;
class SpriteAnimationEffect;
class SpriteRenderer;

class PathEnemyBullet : public Component, public IFlushWaterTarget {
 public:
  // Scene data.
  SpriteRenderer* _spriteRenderer = nullptr;
  bool _canBlink = true;
  Color _blinkColor{1, 1, 1, 1};
  float _blinkIntervalTime = 0.1f;
  SpriteAnimationEffect* _smokeEffect = nullptr;
  float _smokePosYOffset = 0.2f;
  float _lifeTimerMax = 10;

  void Init();
  void UpdateManually();
  void OnLaunch();
  void Launch(Vec3 position, Vec3 velocity);
  void Reflesh();
  void Die() override;
  void OnHitFlushWater() override {}
  Transform& FlushPlacement() override;
  Vec3 MoveVelocity() const { return _moveVelocity; }
  bool HasLaunched() const { return _hasLaunched; }

 protected:
  void OnCreate() override;
  void OnContactBegin(SceneObject& other) override;

 private:
  Vec3 _moveVelocity;
  Color _defaultColor;
  bool _isDefaultColor = true;
  float _blinkTimer = 0;
  bool _hasLaunched = false;
  float _lifeTimer = 0;
  // In the play scene, which this pooled enemy outlives with its factory: checked handles.
  Handle<PathPlayer> _player;
  Handle<EntityPlacerBelongPath> _walls;
};

}  // namespace rw
