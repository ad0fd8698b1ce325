// Catches and cleans.
#include "game/enemies/NicotineCleaner.h"

#include "game/controller/CueSheet_0.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/TagLookup.h"
#include "game/enemies/IPathEnemy.h"
#include "game/scoring/ScoreGetUI.h"
#include "game/scoring/ScoreManager.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/OuterWallCell.h"
#include "game/world/SpriteAnimationEffect.h"

namespace rw {

// The effects are made once and reused. Without a template the pool stays empty, and cleaning
// still scores but shows no effect.
void NicotineCleaner::OnStart() {
  if (_flipPrefab) {
    _flips.reserve(static_cast<size_t>(_preservedFlipNums));
    for (int i = 0; i < _preservedFlipNums; ++i) {
      SpriteAnimationEffect& e = _flipPrefab(GetWorld(), &GetTransform());
      e.Init(&Object());
      _flips.push_back(&e);
    }
  }
  _scoreGetUIParent = TagLookup::FindWithTag<ScoreGetUIParent>("GameUI");
  _game = SUniqueGameController::Instance();
  _walls = TagLookup::FindWithTag<EntityPlacerBelongPath>("WallPlacer");
}

bool NicotineCleaner::IsFlushing() const { return _game && _game->_isFlushing; }

// When no effect is free the catch still counts and only the picture is missing.
void NicotineCleaner::PlayEffectAt(Vec3 position) {
  if (SpriteAnimationEffect* e = SearchNotActiveEffect()) {
    e->PlayAnim(0);
    e->GetTransform().SetPosition(position);
  }
}

// OnHitWithPlayer comes last in the test because it can change the enemy: a blue virus is absorbed
// by it. The cheaper refusals must come first so that a blocked catch leaves the enemy alone.
void NicotineCleaner::OnClean(IPathEnemy* enemy) {
  if (IsFlushing() || !enemy || !_canClean || !enemy->OnHitWithPlayer()) return;
  const Vec3 at = enemy->Placement().Position();
  const float s = enemy->Score();
  // An enemy worth 0 is still caught and plays the effect, but gives no points or label.
  if (s > 0 && _score) {
    const int points = _score->AddScore(s, 1, true);
    if (_scoreGetUIParent) _scoreGetUIParent->Show(at, points);
  }
  PlayEffectAt(at);
}

// Clean also comes last, so it is not called during a flush. Unlike the enemy overload this one
// ignores _canClean, and it shows the label even when the points are 0.
void NicotineCleaner::OnClean(OuterWallCell* wall) {
  if (IsFlushing() || !wall || !wall->Clean()) return;
  _cueSource.Play(CueSheet_0::SE_CLEAN);
  const float wallScore = _game ? _game->GameDataExcelData().WallScore : 0;
  const int points = _score ? _score->AddScore(wallScore, 1, true) : 0;
  const Vec3 at = wall->GetTransform().Position();
  PlayEffectAt(at);
  if (_scoreGetUIParent) _scoreGetUIParent->Show(at, points);
}

// An effect counts as free while its object is inactive, and the first such one is taken.
SpriteAnimationEffect* NicotineCleaner::SearchNotActiveEffect() {
  for (SpriteAnimationEffect* e : _flips)
    if (!e->Object().ActiveSelf()) return e;
  Log::Warning("Effect is full.");
  return nullptr;
}

// Only wall contacts are handled here. If the lookup finds no cell for the touched object, OnClean
// drops the null.
void NicotineCleaner::OnContactBegin(SceneObject& other) {
  if (IsFlushing()) return;
  if (other.Layer() == "Wall" && _walls) OnClean(_walls->GetWall(other));
}

}  // namespace rw
