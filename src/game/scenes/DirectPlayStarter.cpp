// Direct start of play in the play scene.
#include "game/scenes/DirectPlayStarter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "audio/CueSheet_0.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameSetup.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/TagLookup.h"
#include "game/enemies/PathEnemyFactory.h"
#include "game/player/PathPlayer.h"
#include "game/scenes/TestLevelScene.h"
#include "game/world/Bomb.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/OuterWallCell.h"
#include "render/SpriteRenderer.h"

namespace rw {

// Drives a run from set-up to reload. OnStart picks the mode, seeds the generator and prepares the
// scene, holding enemy generation back until the end. In challenge mode OnUpdate turns elapsed
// time into a cycle and a rate, which ApplyRow blends into the enemy parameters kept by
// SUniqueGameController. Either death handler sets _hasGameOverStarted, which halts the cycles,
// and starts RestartLater; that stops time, waits and reloads the scene, and OnDestroy puts the
// time scale back.
Color DirectPlayStarter::BackgroundColor(int type) const {
  // Must precede the clamp, whose upper bound would be -1 for an empty list. With three colours,
  // type 5 gives the last one and type -1 the first.
  if (_bgColorType.empty()) return {1, 1, 1, 1};
  return _bgColorType[static_cast<size_t>(std::clamp(type, 0, static_cast<int>(_bgColorType.size()) - 1))];
}

void DirectPlayStarter::PlayLevelMusic(int type) {
  if (SUniqueGameController* game = SUniqueGameController::Instance()) {
    char name[24];
    // Types count from 0 and cue names from 1, so type 0 plays msc_Level1.
    std::snprintf(name, sizeof name, "msc_Level%d", type + 1);
    game->PlayBGMIfNotPlay(name);
  }
}

void DirectPlayStarter::ApplyRow() {
  SUniqueGameController* game = SUniqueGameController::Instance();
  if (!game) return;
  auto& p = game->_enemyParam;
  if (TestLevelScene::IsChallenge()) {
    if (const auto* row = game->ToChallengeModeData(game->_challengeCycle)) {
      // OnUpdate lets the rate grow past 1 once TimeToMaxParam is over; the clamp holds the
      // parameters at their maximum. The group size is rounded to the nearest whole number, halves
      // to even by default: 4 to 5 enemies at rate 0.5 is 4.5, giving 4.
      const float t = std::clamp(game->_challengeParamRate, 0.f, 1.f);
      const auto lerp = [t](float a, float b) { return a + (b - a) * t; };
      p._enemyAppearanceNums =
          static_cast<int>(std::nearbyint(lerp(static_cast<float>(row->EnemyNumsInOneGroup),
                                               static_cast<float>(row->MaxEnemyNumsInOneGroup))));
      p._pathSpeed = lerp(row->EnemyPathSpeed, row->MaxEnemyPathSpeed);
      p._speed = lerp(row->EnemyBaseSpeed, row->MaxEnemyBaseSpeed);
      p._maxWaitCreateTime = lerp(row->CreateEnemiesInterval, row->MaxCreateEnemiesInterval);
    }
  } else if (const auto* row = game->ToStageData(game->_playStageIdx)) {
    p._enemyAppearanceNums = row->EnemyNumsInOneGroup;
    p._pathSpeed = row->EnemyPathSpeed;
    p._speed = row->EnemyBaseSpeed;
    p._maxWaitCreateTime = row->CreateEnemiesInterval;
  }
}

void DirectPlayStarter::OnStart() {
  SUniqueGameController* game = SUniqueGameController::Instance();
  const GameSettings& settings = GameSetup::Settings();
  if (settings.mode == "challenge") TestLevelScene::s_mode = GameTables::Mode::Challenge;
  if (settings.mode == "stage") TestLevelScene::s_mode = GameTables::Mode::Normal;
  int bgType = 0;
  if (game) {
    if (TestLevelScene::IsChallenge()) {
      game->_challengeCycle = 0;
      game->_challengeParamRate = 0;
      // Headless runs keep the run's own seed so that they replay exactly.
      if (!settings.headless) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        // The remainder keeps the seed within 0 to 999.
        Random::Seed(static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000));
      }
    } else {
      // Without a mode in the settings the stage already chosen in the controller is played.
      if (!settings.mode.empty()) game->_playStageIdx = std::clamp(settings.stage, 0, GameTables::kStageNums - 1);
      if (const auto* row = game->ToStageData(game->_playStageIdx)) {
        // The stage's own seed makes its random sequence start the same on each run.
        Random::Seed(static_cast<uint32_t>(row->RandomSeed));
        bgType = row->BGType;
      }
    }
    Log::Info("RANDOM INIT !!!");
    // Needs the cycle, rate or stage index set above, since they select the row and the blend.
    ApplyRow();
  }
  _player = TagLookup::FindWithTag<PathPlayer>("Player");
  if (_player) {
    _player->_onDead = [this] { OnPlayerDead(); };
    _player->_onDeadByWallDecayed = [this](OuterWallCell* cell) { OnPlayerDeadByWallDecayed(cell); };
  }
  if (_bgImage) _bgImage->color = BackgroundColor(bgType);
  _enemyFactory = TagLookup::FindWithTag<PathEnemyFactory>("EnemyFactory");
  if (_enemyFactory.Get()) {
    // Takes the backdrop's colour, so the backdrop must be tinted first. Generation stays stopped
    // until the walls, score and time scale are ready.
    _enemyFactory->Init(_bgImage ? _bgImage->color : Color{1, 1, 1, 1});
    _enemyFactory->StopGenerate();
  }
  _wallPlacer = TagLookup::FindWithTag<EntityPlacerBelongPath>("WallPlacer");
  if (_wallPlacer.Get()) _wallPlacer->Init();
  Bomb::ResetSpriteOrder();
  _scoreManager.Init();
  PlayLevelMusic(TestLevelScene::IsChallenge() ? 0 : bgType);
  Time::timeScale = 1;
  if (_enemyFactory.Get()) _enemyFactory->StartGenerate();
}

void DirectPlayStarter::OnUpdate() {
  SUniqueGameController* game = SUniqueGameController::Instance();
  if (game && TestLevelScene::IsChallenge() && !_hasGameOverStarted) {
    _cycleTimer += Time::deltaTime;
    const auto* row = game->ToChallengeModeData(game->_challengeCycle);
    // The surplus over the cycle's time is dropped, as the timer restarts at 0. If the next cycle
    // has no row, the rate and parameters keep their last values and the cycle stops advancing.
    if (row && _cycleTimer > row->Time) {
      ++game->_challengeCycle;
      row = game->ToChallengeModeData(game->_challengeCycle);
      _cycleTimer = 0;
      if (_enemyFactory.Get()) _enemyFactory->RenewalCycleNum(game->_challengeCycle);
      if (row) {
        PlayLevelMusic(row->BGMTYpe);
        _cueSource.Play(CueSheet_0::kBellCueName);
      }
      if (_bgImage && row) {
        // The background drifts to the new cycle's colour over three seconds.
        _bgFrom = _bgImage->color;
        _bgTo = BackgroundColor(row->BGMTYpe);
        // A drift still running is cancelled so that two tweens do not write the same colour; the
        // new one starts from the colour reached so far.
        GetWorld().Tweens().Cancel(_bgTween);
        _bgTween = GetWorld()
                       .Tweens()
                       .Value(0.f, 1.f, 3, [this](float t) { _bgImage->color = Color::Lerp(_bgFrom, _bgTo, t); })
                       .SetOwner(this);
      }
    }
    // After 15 seconds with a TimeToMaxParam of 60 the rate is 0.25. The test also avoids dividing
    // by zero.
    if (row && row->TimeToMaxParam > 0) game->_challengeParamRate = _cycleTimer / row->TimeToMaxParam;
    ApplyRow();
  }
  _scoreManager.Update();
}

void DirectPlayStarter::OnPlayerDead() {
  // Both handlers share this flag, so a second death during the wait cannot start another reload.
  if (_hasGameOverStarted) return;
  _hasGameOverStarted = true;
  Log::Info("Player down: restarting the run.");
  StartSequence(RestartLater(false));
}

void DirectPlayStarter::OnPlayerDeadByWallDecayed(OuterWallCell* /*deadWall*/) {
  if (_hasGameOverStarted) return;
  _hasGameOverStarted = true;
  Log::Info("Wall cell dead: restarting the run.");
  StartSequence(RestartLater(true));
}

Sequence DirectPlayStarter::RestartLater(bool explodeBombs) {
  const float fixed = Time::fixedDeltaTime;
  Time::timeScale = 0;
  if (_enemyFactory.Get()) _enemyFactory->StopGenerate();
  if (explodeBombs && _wallPlacer.Get())
    for (OuterWallCell* cell : _wallPlacer->AllWalls())
      if (Bomb* bomb = cell->GetBomb(); bomb && bomb->Object().ActiveInHierarchy()) bomb->Explode(true);
  // Waits in real time because the time scale is 0, where a wait in game time would not end.
  co_await WaitRealSeconds{_restartDelay};
  Time::fixedDeltaTime = fixed;
  GetWorld().LoadScene("TestLevel");
}

void DirectPlayStarter::OnDestroy() {
  // The backdrop tween writes through this object, so it must not run on after it.
  GetWorld().Tweens().CancelOwner(this);
  if (PathEnemyFactory* f = _enemyFactory.Get()) {
    f->_notPlay = true;
    f->Refleash();
  }
  if (EntityPlacerBelongPath* w = _wallPlacer.Get()) w->Reflesh();
  if (SUniqueGameController* game = SUniqueGameController::Instance()) game->_isFlushing = false;
  Time::timeScale = 1;
}

}  // namespace rw
