// One wall cell of the ring: decays from normal through warning and danger to dead while its bomb
// grows, is cleaned by the cleaner (its decay mark flung off), and kills the player when it dies.
#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"
#include "game/world/IFlushWaterTarget.h"
#include "game/world/IWallRunner.h"
#include "game/world/UpdateFliped.h"

namespace rw {

class Bomb;
class CuePlayer;
class SpriteRenderer;

class OuterWallCell : public Component, public IFlushWaterTarget {
 public:
  enum class State { Normal = 0, IsAbsorbed = 1, Decaying = 2, Decaying_Warning = 3, Decaying_Danger = 4, Dead = 5 };

  // Scene data.
  Color _normalColor;
  Color _warningColor;
  Color _dangerColor;
  Color _deadlColor;
  float _warningTimeRate = 0.5f;
  float _dangerTimeRate = 0.8f;
  SceneObject* _explosionSprite = nullptr;
  SceneObject* _decaySprite = nullptr;
  SceneObject* _sprite = nullptr;
  SpriteRenderer* _spriteRenderer = nullptr;
  float _addScaleSpeed = 0.1f;
  Bomb* _bomb = nullptr;

  void Init();
  void Reflesh();
  void StartDecay(float secToMax);
  bool Clean();
  Vec3 SpritePos() const;
  // One stage of the colour ramp; true once the timer has passed the stage's end.
  bool UpdateColor(float& nextCntr, Color& color, float timer, float startTimeRate, float endTimeRate,
                   Color prevColor, Color nextColor) const;
  void UpdateScaleAnimation(float deltaTime, float addScaleSpeed);

  void Die() override;
  void OnHitFlushWater() override;
  Transform& FlushPlacement() override;

  State GetState() const { return _state; }
  float DecayingTimer() const { return _decayingTimer; }
  // The runner's cue player while the runner is there.
  CuePlayer* GetCuePlayer() const { return _player ? _cuePlayer : nullptr; }
  Bomb* GetBomb() const { return _bomb; }
  SceneObject* ExplosionSprite() const { return _explosionSprite; }
  SceneObject* DecaySprite() const { return _decaySprite; }
  // Without a player (tests) the cell keeps its own frame time.
  void SetPlayer(IWallRunner* player) { _player = player; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void DecayStage(State next, float startRate, float endRate, Color from, Color to);
  Vec3 _defaultDecayLocalPos;
  Vec3 _defaultDecayRot;
  Vec3 _defaultBombScale{1, 1, 1};
  float _timeToMaxDecay = 0;
  float _decayingTimer = 0;
  State _state = State::Normal;
  WallRunnerRef _player;
  CuePlayer* _cuePlayer = nullptr;
  bool _isGameOver = false;
  UpdateFliped _updateFliped;
  bool _toDecay = false;
  float _toDecayTime = 0;
};

}  // namespace rw
