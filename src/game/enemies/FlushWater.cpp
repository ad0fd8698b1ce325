// Flush water.
#include "game/enemies/FlushWater.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/controller/SUniqueGameController.h"
#include "game/enemies/IPathEnemy.h"
#include "game/scoring/ScoreManager.h"
#include "game/world/IFlushWaterTarget.h"
#include "render/SpriteRenderer.h"

namespace rw {

namespace {
// The target of an object: its own, else its parent's (a wall cell's decay mark is its child).
IFlushWaterTarget* TargetOf(SceneObject& o) {
  // Components already marked as destroyed are skipped, so an object being torn down yields no
  // target.
  for (const auto& c : o.Components())
    if (auto* t = dynamic_cast<IFlushWaterTarget*>(c.get()); t && !c->IsDestroyed()) return t;
  // The parent's target counts only when its flush placement is this very object. Touching another
  // child of the same parent therefore does not catch it.
  if (Transform* parent = o.GetTransform().Parent())
    for (const auto& c : parent->Object().Components())
      if (auto* t = dynamic_cast<IFlushWaterTarget*>(c.get()); t && !c->IsDestroyed() && &t->FlushPlacement() == &o.GetTransform())
        return t;
  return nullptr;
}
}  // namespace

// The resting colour, position and scale are saved before SetAlpha(0) overwrites the alpha. Saved
// afterwards, the colour restored at each flush would be invisible.
void FlushWater::OnCreate() {
  _targets.reserve(512);
  if (_watereRenderer) _defaultColor = _watereRenderer->color;
  _defaultPos = GetTransform().LocalPosition();
  _defaultScale = GetTransform().LocalScale();
  SetAlpha(0);  // no water until a flush
  if (frontShape) frontShape->SetEnabled(false);
}

// The splash copies the whole body colour, so the two fade in step. Without a body renderer it
// turns white at the given alpha.
void FlushWater::SetAlpha(float a) {
  if (_watereRenderer) _watereRenderer->color.a = a;
  if (_splashRenderer) _splashRenderer->color = _watereRenderer ? _watereRenderer->color : Color{1, 1, 1, a};
}

// Wait polls the controller's flush flag. The frame that sees it only resets the timer, colours
// and front, and stretching begins with the next update.
void FlushWater::OnUpdate() {
  SUniqueGameController* game = SUniqueGameController::Instance();
  if (_state == State::Wait) {
    if (!(game && game->_isFlushing)) return;
    _timer = 0;
    if (_watereRenderer) _watereRenderer->color = _defaultColor;
    if (_splashRenderer) _splashRenderer->color = _defaultColor;
    if (frontShape) frontShape->SetEnabled(true);
    _state = State::Flow;
    return;
  }
  _timer += Time::deltaTime;
  // The front's world position is read before and after the scale changes. The difference is how
  // far the stretch carried it in this frame.
  const Vec3 p0 = _splashSprite ? _splashSprite->Position() : Vec3{};
  // Progress is elapsed time over the duration, shaped by the curve. With scales 1 to 5, a curve
  // value of 0.5 gives 3. A duration of zero or less jumps straight to the curve's end.
  const float k = _scaleCurve.Evaluate(_scaleTimeDuration > 0 ? _timer / _scaleTimeDuration : 1);
  const float sx = _fromScale + (_toScale - _fromScale) * k;
  const Vec3 s = GetTransform().LocalScale();
  GetTransform().SetLocalScale({sx, s.y, s.z});
  // The front keeps its own shape while the body stretches.
  if (_splashSprite) {
    // The reciprocal cancels the body's stretch: at a body scale of 4 the front gets 0.25. A zero
    // scale falls back to 1 to avoid dividing by it.
    const Vec3 fs = _splashSprite->LocalScale();
    _splashSprite->SetLocalScale({sx != 0 ? 1 / sx : 1, fs.y, fs.z});
  }
  const Vec3 p1 = _splashSprite ? _splashSprite->Position() : Vec3{};
  const float moved = (p1 - p0).Length();
  // The distance is a length without a sign, so the targets are moved towards negative x whichever
  // way the front went.
  for (IFlushWaterTarget* t : _targets) t->FlushPlacement().Translate({-moved, 0, 0});
  if (_timer <= _alfaDownTime) return;
  // Without a body renderer the alpha counts from 0, so a positive fade speed ends the flush in
  // the first fading frame.
  const float alpha = (_watereRenderer ? _watereRenderer->color.a : 0) - _alfaDownSpeed * Time::deltaTime;
  SetAlpha(alpha);
  // Everything caught so far dies in the first fading frame. The list is then emptied so nobody is
  // paid twice, and a target met later in the fade is handled by the next update.
  if (!_targets.empty()) {
    const auto* data = game ? &game->GameDataExcelData() : nullptr;
    for (IFlushWaterTarget* t : _targets) {
      t->Die();
      const auto* enemy = dynamic_cast<const IPathEnemy*>(t);
      // The score is read after Die, so it must not depend on the enemy still being active.
      // Targets that are not path enemies, bullets among them, pay the wall score.
      const float base = enemy ? enemy->Score() : (data ? data->WallScore : 0);
      if (_scene) _scene->AddScore(base, data ? data->FlushScoreRate : 0, false);
    }
    _targets.clear();
  }
  // The flag is cleared before the state returns to Wait, otherwise the next update would start
  // another flush.
  if (alpha <= 0) {
    if (game) game->_isFlushing = false;
    if (_scene) _scene->AddComboTime(_addComboTime);
    GetTransform().SetLocalPosition(_defaultPos);
    GetTransform().SetLocalScale(_defaultScale);
    if (_splashSprite) {
      const Vec3 fs = _splashSprite->LocalScale();
      _splashSprite->SetLocalScale({_defaultScale.x != 0 ? 1 / _defaultScale.x : 1, fs.y, fs.z});
    }
    if (frontShape) frontShape->SetEnabled(false);
    _state = State::Wait;
  }
}

// The list holds plain pointers without owning them, so a target must stay alive until the fade
// has killed it.
void FlushWater::OnWaterContact(SceneObject& other) {
  IFlushWaterTarget* target = TargetOf(other);
  if (!target) {
    Log::Info("PASS: " + other.Name());
    return;
  }
  target->OnHitFlushWater();
  _targets.push_back(target);
}

}  // namespace rw
