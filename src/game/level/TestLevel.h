// The play scene's level manager: prepares a stage or challenge run, shows the stage's tutorial,
// starts play after the opening fade, drives the clear check or the challenge cycles, and runs the
// end sequences (player burst, wall-death bomb chain and explosion storm, stage clear with its
// progression) up to the continue screen or the next scene.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "audio/CuePlayer.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector.h"
#include "game/controller/GameTables.h"
#include "game/controller/SceneHandoff.h"
#include "game/scoring/ScoreManager.h"

namespace rw {

class Bomb;
class ChallengeResult;
class ContinueUI;
class EntityPlacerBelongPath;
class FadeImage;
class FaderUI;
class GameOverMessageUI;
class PlayerContinueNumUI;
class ReadyAndStartUI;
class SettingButtonUI;
class IPathEnemy;
class OuterWallCell;
class PathEnemyFactory;
class SpriteAnimationEffect;
class SpriteRenderer;
class TutorialPages;
class UiText;

class TestLevel : public Component {
 public:
  using Mode = GameTables::Mode;
  // The mode of the next and current run; one storage shared with the scene builder.
  inline static Mode& s_mode = SceneHandoff::s_mode;

  using EffectTemplate = std::function<SpriteAnimationEffect&(World&, Transform* parent)>;
  using PieceTemplate = std::function<SceneObject&(World&, Transform* parent)>;

  static constexpr int kPlayerDeadEffedtsNum = 16;

  // Scene data.
  float _rotEnemySpeed = 30;
  PieceTemplate _playerDeadEffectPrefab;
  float _playerDeadEffectTime = 2;
  float _playerDeadEffectSpeedBase = 1;
  float _playerDeadEffectSpeedSlowRate = 0.7f;
  float _playerSkipDeadEffectTime = 1;
  SpriteRenderer* _bgImage = nullptr;
  std::vector<Color> _bgColorType;
  UiText* _stageText = nullptr;
  ReadyAndStartUI* _readyAndStartUI = nullptr;
  PlayerContinueNumUI* _playerContinueNumUI = nullptr;
  TutorialPages* tutorial = nullptr;
  ChallengeResult* challengeResult = nullptr;
  EffectTemplate _explosion3Prefab;
  int _explosion3Nums = 20;

  ScoreManager& Score() { return _scoreManager; }
  CuePlayer& GetCuePlayer() { return _cueSource; }

  void GameStart();
  void OnFinishTutorial();
  void OnPlayerDead();
  void OnPlayerDeadByWallDecayed(OuterWallCell* deadWall);
  void RotateEnemies(const std::vector<IPathEnemy*>& enemies);
  Sequence PlaySE(float delay, int cue);
  void GoToTitle() { _toShowContinueUI = true; }
  void OnFinished_StageClear();

  bool HasGameOverStarted() const { return _hasGameOverStarted; }
  bool HasGameClearStarted() const { return _hasGameClearStarted; }
  bool HasStarted() const { return _hasStarted; }
  float CycleTimer() const { return _cycleTimer; }
  ContinueUI* GetContinueUI() const { return _continueUI; }

  // The scene that follows the clear of a stage (the last one ends the game, a world's third one
  // returns to stage select).
  static const char* NextSceneAfterClear(int playStageIdx, int stageNumMax);

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void SetUp();
  void CopyStartParams(int enemyNums, float pathSpeed, float speed, float createInterval);
  void UpdateChallengeCycle();
  void StartCycleColorTween(int bgType);
  Color BackgroundColor(int type) const;
  // The stage background's colour, and the page's bands around the drawable with it.
  void PaintBackground(Color color);
  void FreezeTime();
  void ShowPauseButton(bool shown);
  void ShowContinueCounter(bool shown, int continueNums);
  void ShowReadyAndStart(std::function<void()> onComplete);
  bool ScreenTapped() const;
  Sequence PlayerBurst();
  Sequence WallDeath(OuterWallCell* deadWall);
  void FireExplosionBurst();
  Sequence GameOverInputWait();
  Sequence LiftWhiteOut();
  Sequence StageClear();

  ScoreManager _scoreManager;
  CuePlayer _cueSource;
  Handle<PathEnemyFactory> _enemyFactory;
  Handle<EntityPlacerBelongPath> _wallPlacer;
  ContinueUI* _continueUI = nullptr;
  GameOverMessageUI* _gameOverMessageUI = nullptr;
  SettingButtonUI* _settingUI = nullptr;
  FaderUI* _faderUI = nullptr;
  FadeImage* _fadeImage = nullptr;
  std::array<SceneObject*, kPlayerDeadEffedtsNum> _playerDeadEffect{};
  std::vector<SpriteAnimationEffect*> _explosion3s;
  std::vector<Bomb*> _otherBombs;
  float _reservedFixedDeltaTime = 0;
  float _cycleTimer = 0;
  int _clearScore = 0;
  bool _toShowContinueUI = false;
  bool _hasGameClearStarted = false;
  bool _hasGameOverStarted = false;
  bool _hasInputWaitStarted = false;
  bool _hasWhitedOut = false;
  bool _hasStormEnded = false;
  bool _hasStarted = false;
  int _stageBgType = 0;
  Color _cycleColorFrom{};
  Color _cycleColorTo{};
};

}  // namespace rw
