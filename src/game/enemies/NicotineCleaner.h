// The cleaner: the runner's catching body. Catches what can be caught now for score and a label,
// and cleans decaying wall cells it touches.
#pragma once

#include <functional>
#include <vector>

#include "audio/CuePlayer.h"
#include "engine/Component.h"
#include "engine/Vector.h"

namespace rw {

class EntityPlacerBelongPath;
class IPathEnemy;
class OuterWallCell;
class ScoreGetUIParent;
class ScoreManager;
class SpriteAnimationEffect;
class SUniqueGameController;

class NicotineCleaner : public Component {
 public:
  using EffectTemplate = std::function<SpriteAnimationEffect&(World&, Transform* parent)>;
  bool _canClean = true;
  // The level's score manager (the level manager's `Score`).
  ScoreManager* _score = nullptr;
  EffectTemplate _flipPrefab;
  int _preservedFlipNums = 20;

  void OnClean(IPathEnemy* enemy);
  void OnClean(OuterWallCell* wall);
  SpriteAnimationEffect* SearchNotActiveEffect();
  CuePlayer& GetCuePlayer() { return _cueSource; }

 protected:
  void OnStart() override;
  void OnContactBegin(SceneObject& other) override;

 private:
  bool IsFlushing() const;
  void PlayEffectAt(Vec3 position);
  std::vector<SpriteAnimationEffect*> _flips;
  CuePlayer _cueSource;
  ScoreGetUIParent* _scoreGetUIParent = nullptr;
  SUniqueGameController* _game = nullptr;
  EntityPlacerBelongPath* _walls = nullptr;
};

}  // namespace rw
