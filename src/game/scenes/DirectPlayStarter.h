// Starts play when the play scene is the first one (no level manager yet): seeds the generator,
// fills the enemy parameters from the stage or cycle row, initialises the wall ring and the
// factory, runs the challenge cycles and the score manager, and restarts the run after a death.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "audio/CuePlayer.h"
#include "engine/Handle.h"
#include "engine/TweenService.h"
#include "engine/Vector.h"
#include "game/scoring/ScoreManager.h"

namespace rw {

class EntityPlacerBelongPath;
class OuterWallCell;
class PathEnemyFactory;
class PathPlayer;
class SpriteRenderer;

class DirectPlayStarter : public Component {
 public:
  SpriteRenderer* _bgImage = nullptr;
  std::vector<Color> _bgColorType;
  // Seconds of real time between a death and the restart of the run.
  float _restartDelay = 3;

  ScoreManager& Score() { return _scoreManager; }
  bool HasEnded() const { return _hasGameOverStarted; }

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void ApplyRow();
  void OnPlayerDead();
  void OnPlayerDeadByWallDecayed(OuterWallCell* deadWall);
  Sequence RestartLater(bool explodeBombs);
  Color BackgroundColor(int type) const;
  static void PlayLevelMusic(int type);

  ScoreManager _scoreManager;
  Handle<PathEnemyFactory> _enemyFactory;
  Handle<EntityPlacerBelongPath> _wallPlacer;
  PathPlayer* _player = nullptr;
  float _cycleTimer = 0;
  CuePlayer _cueSource;
  TweenService::Id _bgTween = TweenService::kNone;
  Color _bgFrom, _bgTo;
  bool _hasGameOverStarted = false;
};

}  // namespace rw
