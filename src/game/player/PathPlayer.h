// The runner: circles the ring along the closed main path without stopping; a touch on the other
// half of the screen reverses it (halves swapped for left-handed play), a hold dashes; bullets
// infect it (slow, no control) or kill it, and a dead wall cell kills it. Carries the cleaner body
// that catches.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "audio/CuePlayer.h"
#include "engine/ConstantSpeedSpline.h"
#include "engine/Component.h"
#include "engine/TweenService.h"
#include "game/player/InputTouch.h"
#include "game/world/IWallRunner.h"
#include "game/world/ScenePath.h"

namespace rw {

class NicotineCleaner;
class OuterWallCell;
class PlayerDash;
class SpriteFrameAnimator;
class SpriteRenderer;
class StaminaGaugeUI;

class PathPlayer : public Component, public IWallRunner {
 public:
  enum class State { Normal = 0, InJumpPath = 1, OverHeat = 2, Infection = 3 };
  using DashTemplate = std::function<PlayerDash&(World&, Transform* parent)>;
  // A screen rectangle (pixels) on which a hold does not dash: the in-game settings button.
  struct ScreenRect {
    Vec2 position;
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 scale{1, 1};
  };

  // Tuning (scene data unless noted; the four speeds come from the game controller at start).
  float _loopSpeed = 0.2f;
  float _loopSpeedFast = 0.4f;
  float _loopSpeedInfection = 10;
  float _staminaMax = 3;
  float _recoveringStaminaSpeed = 2;
  float _recoveringInfectionSpeed = 1;
  Color _staminaGaugeInfectionFillColor{1, 0.92156863f, 0.015686275f, 1};
  float _animSpeedWhenSpeedUp = 2;
  float _maxTrailAlpha = 0.9f;
  float _minTrailAlpha = 0.3f;
  float _oldPosUpdateTimeIntervalMax = 0.1f;
  int _playerDashNums = 5;
  float _playerDashInterval = 0.1f;
  float _percentOffset = 1e-4f;
  float m_touchDownTime = 0.3f;
  ScenePath _noJumpPath;
  SpriteFrameAnimator* _spriteAnimator = nullptr;
  SpriteRenderer* _playerSpriteRenderer = nullptr;
  std::vector<SpriteRenderer*> _trailSpriteRenderers;
  SpriteRenderer* _spherePlayerSpriteRendere = nullptr;
  const ScreenRect* _settingUI = nullptr;
  NicotineCleaner* _cleaner = nullptr;
  DashTemplate _playerDashPrefab;
  std::function<void()> _onDead;
  std::function<void(OuterWallCell*)> _onDeadByWallDecayed;

  PathPlayer();
  ~PathPlayer() override;

  void SpeedUp();
  void SpeedDown();
  void BeInfection();
  void Dead();
  void DeadByWallDecayed(OuterWallCell* deadWall) override;
  bool IsMouseOnUI(const ScreenRect* ui) const;

  CuePlayer& GetCuePlayer() override { return _cueSource; }
  Transform& RunnerTransform() override { return GetTransform(); }
  NicotineCleaner* Cleaner() const { return _cleaner; }
  int PlayerLayer() const { return _playerLayer; }
  int CleanerLayer() const { return _cleanerLayer; }
  State GetState() const { return _state; }
  float Stamina() const { return _stamina; }
  bool IsSpeedUp() const { return _isSpeedUp; }
  bool IsReverse() const { return _isReverse; }
  bool IsLeftHanded() const { return _leftHanded; }
  bool IsDead() const { return _IsDead; }
  TweenService::Id MoveTween() const { return _tween; }
  // Fraction done of the running loop.
  float LoopFraction() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  void StartMainPath();
  void StartMove(const ConstantSpeedSpline& spline, float duration, float timePassed);
  void Reverse();
  void UpdateHeading();
  void PutDashEffect();
  void SetGauge(float value);
  void SetColors(Color gauge, Color player);
  void UpdateTrail();

  State _state = State::Normal;
  float _stamina = 0;
  bool _isSpeedUp = false;
  bool _IsDead = false;
  bool _isReverse = false;
  bool _isNeedToSpeedUp = false;
  TweenService::Id _tween = TweenService::kNone;
  float _dashTimer = 0;
  std::vector<PlayerDash*> _playerDashes;
  std::vector<Vec3> _oldPositions;
  float _oldPosUpdateTimer = 0;
  float _oldPosUpdateTimeInterval = 0;
  std::unique_ptr<InputTouch> _inputTouch;
  StaminaGaugeUI* _staminaGauge = nullptr;
  Color _staminaGaugeOrgFillColor;
  Color _playerOrgColor;
  Vec3 _playerSpriteOrgLocalScale{1, 1, 1};
  Vec3 _defaultDashSpriteScale{1, 1, 1};
  std::vector<Vec3> _mainPathNodes, _mainPathNodesR;
  std::vector<Vec3> _mainPathNodesControlPoint, _mainPathNodesControlPointR;
  ConstantSpeedSpline _mainPathSpline, _mainPathSplineR;
  int _playerLayer = -1;
  int _cleanerLayer = -1;
  bool _reversedThisFrame = false;
  bool _touchIsUi = false;  // the tracked touch began on blocking UI
  bool _leftHanded = false;  // the play option, read when play starts
  CuePlayer _cueSource;
};

}  // namespace rw
