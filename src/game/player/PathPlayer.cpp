// The runner's loop, reverse, dash, infection, heading, dash effects and trail.
#include "game/player/PathPlayer.h"

#include <algorithm>
#include <cmath>

#include "game/controller/CueSheet_0.h"
#include "engine/ContactWorld.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/controller/RunEvents.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/TagLookup.h"
#include "game/player/PlayerDash.h"
#include "game/player/StaminaGaugeUI.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/SpriteFrameAnimator.h"
#include "game/controller/GameClock.h"
#include "render/SpriteRenderer.h"
#include "ui/UiInput.h"

namespace rw {

namespace {
// Keeps the runner on a closed path with one tween at a time: when a loop completes, the next one
// starts on the forward or the reversed spline. Each unfrozen update steps the touch tracker
// first, then either drains an infection or turns the touch into a dash or a reverse, and sets the
// heading last. Dash and infection only change the running tween's duration, while a reverse
// replaces the tween. The trail is updated in the late update from a short history of positions.
constexpr const char* kMoveClip = "Player_Move";
constexpr const char* kDownClip = "Player_Down";
constexpr float kMoveFrameSeconds = 0.1f;
constexpr float kDownFrameSeconds = 0.25f;
// Zero counts as positive, so the result never wipes out the scale it multiplies.
float SignOf(float v) { return v < 0 ? -1.f : 1.f; }
}  // namespace

PathPlayer::PathPlayer() = default;
PathPlayer::~PathPlayer() = default;

void PathPlayer::OnCreate() {
  Object().SetTag("Player");
  // The tracker copies the hold time here; a later change of m_touchDownTime does not reach it.
  _inputTouch = std::make_unique<InputTouch>(GetWorld().GetInput(), m_touchDownTime);
}

void PathPlayer::OnStart() {
  if (SUniqueGameController* game = SUniqueGameController::Instance()) {
    const auto& p = game->_playerParam;
    // Only positive values from the controller replace the runner's own tuning; zero or less
    // leaves the default in place.
    if (p._newLoopSpeed > 0) _loopSpeed = p._newLoopSpeed;
    if (p._newLoopSpeedFast > 0) _loopSpeedFast = p._newLoopSpeedFast;
    if (p._loopSpeedInfection > 0) _loopSpeedInfection = p._loopSpeedInfection;
    if (p._staminaMax > 0) _staminaMax = p._staminaMax;
    _leftHanded = RunEvents::LeftHanded();
  }
  _mainPathNodes = _noJumpPath.Nodes();
  _mainPathNodesR.assign(_mainPathNodes.rbegin(), _mainPathNodes.rend());
  _mainPathSpline.Build(_mainPathNodes);
  _mainPathSplineR.Build(_mainPathNodesR);
  _mainPathNodesControlPoint = PathControlPoints(_mainPathNodes);
  _mainPathNodesControlPointR = PathControlPoints(_mainPathNodesR);
  // Both splines must be built by now, because this starts the first tween on one of them.
  StartMainPath();

  _staminaGauge = TagLookup::FindWithTag<StaminaGaugeUI>("GameUI");
  if (_staminaGauge) _staminaGaugeOrgFillColor = _staminaGauge->FillColor();
  if (_spherePlayerSpriteRendere) _spherePlayerSpriteRendere->color.a = 0;
  if (_playerSpriteRenderer) {
    _playerSpriteOrgLocalScale = _playerSpriteRenderer->GetTransform().LocalScale();
    _playerOrgColor = _playerSpriteRenderer->color;
  }
  _stamina = _staminaMax;
  // One stored position per trail sprite; UpdateTrail indexes both lists with the same number.
  _oldPositions.assign(_trailSpriteRenderers.size(), GetTransform().Position());
  if (_playerDashPrefab) {
    _playerDashes.reserve(static_cast<size_t>(std::max(_playerDashNums, 0)));
    for (int i = 0; i < _playerDashNums; ++i) {
      PlayerDash& dash = _playerDashPrefab(GetWorld(), &GetTransform());
      // The dashes are made up front and parked inactive, which is how PutDashEffect recognises a
      // free one.
      dash.Object().SetActive(false);
      _playerDashes.push_back(&dash);
    }
    if (!_playerDashes.empty()) _defaultDashSpriteScale = _playerDashes.front()->GetTransform().LocalScale();
  }
  _playerLayer = ContactWorld::RegisterLayer("Player");
  _cleanerLayer = ContactWorld::RegisterLayer("Cleaner");
  if (_spriteAnimator) _spriteAnimator->Play(kMoveClip, kMoveFrameSeconds, true);
}

// The tween callbacks hold this object's pointer, so they must not outlive it.
void PathPlayer::OnDestroy() { GetWorld().Tweens().CancelOwner(this); }

float PathPlayer::LoopFraction() const { return GetWorld().Tweens().Fraction(_tween); }

void PathPlayer::StartMove(const ConstantSpeedSpline& spline, float duration, float timePassed) {
  TweenService& tweens = GetWorld().Tweens();
  // Without this the old tween would go on moving the body, and its completion would start a
  // second loop.
  tweens.Cancel(_tween);
  _tween = tweens.MoveAlongSpline(spline, duration, [this](Vec3 p) { GetTransform().SetPosition(p); })
               .SetOwner(this)
               .OnComplete([this] { StartMainPath(); });
  if (timePassed > 0) tweens.SetTimePassed(_tween, timePassed);
  // The body stands on the path at once, not a frame later.
  GetTransform().SetPosition(spline.point(duration > 0 ? timePassed / duration : 0));
}

void PathPlayer::StartMainPath() {
  _state = _state == State::Infection ? State::Infection : State::Normal;
  // The new tween starts at normal pace even in mid-dash; this flag makes the next update in the
  // normal state call SpeedUp again.
  _isNeedToSpeedUp = _isSpeedUp;
  // A loop begun while infected keeps the infection's slow pace.
  const float duration = _state == State::Infection ? _loopSpeedInfection : 1.f / _loopSpeed;
  // The infection value is already seconds per loop, while the other speeds are loops per second:
  // 0.2 gives 1 / 0.2 = 5 seconds, an infection value of 10 gives 10 seconds.
  StartMove(_isReverse ? _mainPathSplineR : _mainPathSpline, duration, 0);
}

void PathPlayer::OnUpdate() {
  if (GameClock::IsFrozen()) return;
  _reversedThisFrame = false;
  // Stepped before the state checks, so a touch is still followed while an infection ignores it.
  _inputTouch->ManualUpdate(Time::deltaTime);
  // A touch that begins on the pause button or an open menu is the UI's for as long as it lasts.
  if (_inputTouch->IsJustTouch()) _touchIsUi = UiInput::IsPointerOverBlockingUi();
  const bool ownTouch = !_touchIsUi;
  if (_state == State::Infection) {
    // During an infection stamina serves as its countdown: 3 stamina drained at 1 per second lasts
    // 3 seconds.
    _stamina = std::max(_stamina - Time::deltaTime * _recoveringInfectionSpeed, 0.f);
    SetGauge(_stamina / _staminaMax);
    if (_stamina <= 0) {
      SpeedDown();
      _stamina = _staminaMax;
      SetGauge(1);
      _state = State::Normal;
      if (_spriteAnimator) _spriteAnimator->Play(kMoveClip, kMoveFrameSeconds, true);
      SetColors(_staminaGaugeOrgFillColor, _playerOrgColor);
    }
    UpdateHeading();
    return;
  }
  if (_state != State::Normal) return;
  if (_isNeedToSpeedUp) {
    _isNeedToSpeedUp = false;
    SpeedUp();
  }
  if (ownTouch && _inputTouch->IsTouchDown() && !IsMouseOnUI(_settingUI)) {
    if (_stamina > 0) SpeedUp();
  } else if (ownTouch && _inputTouch->IsTouchUp()) {
    if (_isSpeedUp) SpeedDown();
  } else if (ownTouch && _inputTouch->IsJustTouch()) {
    // The right half runs forward (the left one when left-handed); exactly half is the left half.
    const float half = static_cast<float>(GetWorld().GetInput().ScreenWidth()) * 0.5f;
    const bool forwardHalf = (_inputTouch->TouchPos().x > half) != _leftHanded;
    // Reverses only when the touched half asks for the other direction. On a 1000 pixel wide
    // screen a touch at x = 500 is not above 500, so in right-handed play forwardHalf is false; a
    // forward run (_isReverse false) turns round, a reversed one goes on.
    if (forwardHalf == _isReverse) Reverse();
  } else {
    _stamina = std::min(_stamina + Time::deltaTime * _recoveringStaminaSpeed, _staminaMax);
    SetGauge(_stamina / _staminaMax);
  }
  if (_isSpeedUp) {
    _dashTimer += Time::deltaTime;
    if (_dashTimer > _playerDashInterval) {
      // Keeps the remainder so the spacing does not drift: 0.13 with an interval of 0.1 leaves
      // 0.03. A long frame still puts down just one image.
      _dashTimer = std::fmod(_dashTimer, _playerDashInterval);
      PutDashEffect();
    }
  }
  if (!_reversedThisFrame) UpdateHeading();
}

void PathPlayer::Reverse() {
  _cueSource.Play(CueSheet_0::SE_REVERSE);
  const float r = LoopFraction();
  const float duration = 1.f / _loopSpeed;
  // The same spot lies at the mirrored fraction of the other spline: 30% into a 5 second loop, the
  // reversed one starts with 0.7 * 5 = 3.5 seconds passed.
  StartMove(_isReverse ? _mainPathSpline : _mainPathSplineR, duration, (1 - r) * duration);
  _isReverse = !_isReverse;
  // OnUpdate then leaves the heading alone for this frame; rotation and mirroring follow on the
  // next update.
  _reversedThisFrame = true;
}

void PathPlayer::SpeedUp() {
  GetWorld().Tweens().SetDuration(_tween, 1.f / _loopSpeedFast);
  const bool wasOn = _isSpeedUp;
  _isSpeedUp = true;
  if (_spriteAnimator) _spriteAnimator->speed = _animSpeedWhenSpeedUp;
  _oldPosUpdateTimer = 0;
  // Gathers the trail at the runner, so it grows from here and not from where the last dash ended.
  std::fill(_oldPositions.begin(), _oldPositions.end(), GetTransform().Position());
  _oldPosUpdateTimeInterval = _oldPosUpdateTimeIntervalMax;
  // SpeedUp also runs again after a loop restart in mid-dash, which must not repeat the sound.
  if (!wasOn) _cueSource.Play(CueSheet_0::SE_PLAYERDASH);
  PutDashEffect();
  _dashTimer = 0;
}

void PathPlayer::SpeedDown() {
  GetWorld().Tweens().SetDuration(_tween, 1.f / _loopSpeed);
  _isSpeedUp = false;
  // A dash ended (finger up, or an infection's end) stays ended: a loop restart must not re-arm it.
  _isNeedToSpeedUp = false;
  if (_spriteAnimator) _spriteAnimator->speed = 1;
}

void PathPlayer::BeInfection() {
  // Being hit again while infected refills the countdown, but leaves the tween and the clip
  // running.
  _stamina = _staminaMax;
  SetColors(_staminaGaugeInfectionFillColor, _staminaGaugeInfectionFillColor);
  SetGauge(1);
  if (_state != State::Infection) {
    GetWorld().Tweens().SetDuration(_tween, _loopSpeedInfection);
    _state = State::Infection;
    if (_spriteAnimator) {
      _spriteAnimator->speed = 1;
      _spriteAnimator->Play(kDownClip, kDownFrameSeconds, true);
    }
  }
}

void PathPlayer::Dead() {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  // Both kinds of death share _IsDead, so the first one wins and later calls do nothing. The
  // callback runs before the flag is set and still sees IsDead() as false.
  if ((game && game->_isPlayerInvincible) || _IsDead) return;
  if (_onDead) _onDead();
  _IsDead = true;
}

void PathPlayer::DeadByWallDecayed(OuterWallCell* deadWall) {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  if ((game && game->_isPlayerInvincible) || _IsDead) return;
  if (_onDeadByWallDecayed) _onDeadByWallDecayed(deadWall);
  _IsDead = true;
}

void PathPlayer::UpdateHeading() {
  const auto& cps = _isReverse ? _mainPathNodesControlPointR : _mainPathNodesControlPoint;
  if (cps.size() < 4) return;
  float angle = EntityPlacerBelongPath::ToPathDeg2D(cps, LoopFraction(), _percentOffset) * kRad2Deg;
  // A reversed path points the opposite way, so the half turn brings back the forward rotation
  // (210 + 180 is the same as 30 degrees), and the mirrored sprite below shows the direction
  // instead.
  if (_isReverse) angle += 180;
  GetTransform().SetRotationZ(angle);
  if (_playerSpriteRenderer) {
    const Vec3 s = _playerSpriteOrgLocalScale;
    _playerSpriteRenderer->GetTransform().SetLocalScale(_isReverse ? Vec3{-s.x, s.y, s.z} : s);
  }
}

void PathPlayer::PutDashEffect() {
  PlayerDash* free = nullptr;
  for (PlayerDash* d : _playerDashes)
    if (!d->Object().ActiveSelf()) {
      free = d;
      break;
    }
  if (!free) {
    // With every dash still playing, this image is skipped; the pool does not grow.
    Log::Warning("Dash nums is full.");
    return;
  }
  if (!_playerSpriteRenderer) return;
  const Transform& sprite = _playerSpriteRenderer->GetTransform();
  // The x sign is the opposite of the sprite's: with a default of 2, a sprite scale of 0.5 gives
  // -2 and a mirrored -0.5 gives 2.
  const Vec3 scale{-SignOf(sprite.LocalScale().x) * _defaultDashSpriteScale.x, _defaultDashSpriteScale.y,
                   _defaultDashSpriteScale.z};
  free->PlayAnim(sprite.Position(), sprite.RotationZ(), scale);
}

bool PathPlayer::IsMouseOnUI(const ScreenRect* ui) const {
  const Input& input = GetWorld().GetInput();
  if (!ui || input.TouchCount() == 0) return false;
  const Vec2 p = input.GetTouch(0).position;
  // The offset and size are scaled around the position: position 100, x -20, width 40 and scale 2
  // span 60 to 140. A touch exactly on the border is outside.
  return ui->position.x + ui->x * ui->scale.x < p.x && p.x < ui->position.x + (ui->x + ui->width) * ui->scale.x &&
         ui->position.y + ui->y * ui->scale.y < p.y && p.y < ui->position.y + (ui->y + ui->height) * ui->scale.y;
}

void PathPlayer::SetGauge(float value) {
  if (_staminaGauge) _staminaGauge->SetValue(value);
}

void PathPlayer::SetColors(Color gauge, Color player) {
  if (_staminaGauge) _staminaGauge->SetFillColor(gauge);
  if (_playerSpriteRenderer) _playerSpriteRenderer->color = player;
}

void PathPlayer::OnLateUpdate() { UpdateTrail(); }

void PathPlayer::UpdateTrail() {
  const size_t n = _trailSpriteRenderers.size();
  // Fewer than two sprites make no trail, and the alpha step below divides by n - 1.
  if (n < 2 || !_playerSpriteRenderer) return;
  const Transform& sprite = _playerSpriteRenderer->GetTransform();
  // The interval starts at 0 and SpeedUp raises it, so the trail stays hidden and at rest until a
  // dash.
  if (_oldPosUpdateTimeInterval <= 0) {
    for (SpriteRenderer* r : _trailSpriteRenderers) {
      r->region = _playerSpriteRenderer->region;
      const float z = r->GetTransform().LocalPosition().z;
      r->GetTransform().SetLocalPosition({0, 0, z});
      r->GetTransform().SetRotationZ(sprite.RotationZ());
      r->color.a = 0;
    }
    return;
  }
  // After a dash the sampling interval shrinks on each late update, so the trail closes up on the
  // runner; from 0.1 it is used up in about ten updates.
  if (!_isSpeedUp) _oldPosUpdateTimeInterval -= 0.01f;
  _oldPosUpdateTimer += Time::deltaTime;
  if (_oldPosUpdateTimer > _oldPosUpdateTimeInterval) {
    _oldPosUpdateTimer = 0;
    // Drops the oldest position at index 0 and makes room for the newest at the end.
    for (size_t i = 0; i + 1 < n; ++i) _oldPositions[i] = _oldPositions[i + 1];
    _oldPositions[n - 1] = sprite.Position();
  }
  // Runs from the last sprite down, so each one takes its neighbour's picture from the update
  // before; counting up would give all of them the current picture at once.
  for (size_t b = n; b-- > 0;) {
    SpriteRenderer* r = _trailSpriteRenderers[b];
    r->region = b == 0 ? _playerSpriteRenderer->region : _trailSpriteRenderers[b - 1]->region;
    // Alpha rises with the index: four sprites between 0.3 and 0.9 get 0.3, 0.5, 0.7 and 0.9, the
    // strongest at the newest position.
    r->color = {0.8f, 0.8f, 1, _minTrailAlpha + (_maxTrailAlpha - _minTrailAlpha) / static_cast<float>(n - 1) * b};
    const Vec3 p = r->GetTransform().Position();
    r->GetTransform().SetPosition({_oldPositions[b].x, _oldPositions[b].y, p.z});
  }
}

}  // namespace rw
