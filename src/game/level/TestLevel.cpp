// The level manager of the play scene.
#include "game/level/TestLevel.h"

#include <algorithm>
#include <cmath>

#include "game/controller/CueSheet_0.h"
#include "engine/FloatMath.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/TweenService.h"
#include "engine/World.h"
#include "game/controller/LaunchSettings.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/TagLookup.h"
#include "game/enemies/IPathEnemy.h"
#include "game/enemies/PathEnemyFactory.h"
#include "game/shared/FadeImage.h"
#include "game/shared/FaderUI.h"
#include "game/controller/Localize.h"
#include "game/shared/SFadeCanvas.h"
#include "game/level/ChallengeResult.h"
#include "game/level/ContinueUI.h"
#include "game/level/GameOverMessageUI.h"
#include "game/shared/PlayerContinueNumUI.h"
#include "game/level/ReadyAndStartUI.h"
#include "game/level/SettingButtonUI.h"
#include "game/level/TutorialPages.h"
#include "game/player/MouseAndTouchInputUtil.h"
#include "game/player/PathPlayer.h"
#include "game/world/Bomb.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/OuterWallCell.h"
#include "game/world/SpriteAnimationEffect.h"
#include "game/controller/SceneHandoff.h"
#include "game/controller/GameClock.h"
#include "game/controller/RunEvents.h"
#include "platform/PageBackdrop.h"
#include "render/MainCamera.h"
#include "render/SpriteRenderer.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace rw {
namespace {

// Blends each channel, alpha included, as a + (b - a) * t, so red from 0.2 to 0.6 at t 0.5 gives
// 0.4. t isn't clamped: outside 0 to 1 the result runs past the end colours.
Color Lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// The last stage is tested first, so a final stage that also closes a world leads to the ending.
// With three stages to a world, index 2 gives 3 % 3 == 0 and stage select, while index 3 goes on
// to the next level. OnFinished_StageClear compares the returned text, so the "NextLevel" spelling
// has to agree in both places.
const char* TestLevel::NextSceneAfterClear(int playStageIdx, int stageNumMax) {
  if (playStageIdx + 1 >= stageNumMax) return "Ending";
  if ((playStageIdx + 1) % GameTables::kMaxStagePerOneWorld == 0) return "StageSelect";
  return "NextLevel";
}

// Out-of-range types take the nearest end of the list: with four colours, 7 reads index 3 and -1
// reads index 0. The empty list is handled first because clamp needs a lower bound that isn't
// above the upper one, and the upper one would be -1.
Color TestLevel::BackgroundColor(int type) const {
  if (_bgColorType.empty()) return {1, 1, 1, 1};
  return _bgColorType[static_cast<size_t>(std::clamp(type, 0, static_cast<int>(_bgColorType.size()) - 1))];
}

// Writes to the shared controller without a null check, so callers must already know that it
// exists. The values belong to the controller, not to this level.
void TestLevel::CopyStartParams(int enemyNums, float pathSpeed, float speed, float createInterval) {
  auto& p = SUniqueGameController::Instance()->_enemyParam;
  p._enemyAppearanceNums = enemyNums;
  p._pathSpeed = pathSpeed;
  p._speed = speed;
  p._maxWaitCreateTime = createInterval;
}

// SetUp has to run first: it finds the banner object that is hidden here and reads the stage's
// background type, which picks the music.
void TestLevel::OnStart() {
  SetUp();
  if (_gameOverMessageUI) _gameOverMessageUI->Hide();
  if (SUniqueGameController* game = SUniqueGameController::Instance()) {
    if (SceneHandoff::IsChallenge()) {
      game->PlayBGMIfNotPlay("msc_Level1");
    } else {
      // Track names count from 1 and background types from 0, so type 2 plays msc_Level3.
      game->PlayBGMIfNotPlay("msc_Level" + std::to_string(_stageBgType + 1));
    }
  }
}

void TestLevel::SetUp() {
  SUniqueGameController* game = SUniqueGameController::Instance();
  // The command line's direct start (--mode, --stage) is taken by the first run only; later loads
  // of the play scene follow the game's own flow.
  if (const auto start = LaunchSettings::TakeDirectStart()) {
    // s_mode is a reference to SceneHandoff's own variable, so this write changes the mode for the
    // whole game, not just for this level. The stage number is used in normal mode only and is
    // clamped to a valid index.
    s_mode = start->mode;
    if (game && s_mode == Mode::Normal) game->_playStageIdx = std::clamp(start->stage, 0, GameTables::kStageNums - 1);
  }
  // Otherwise stage select and the top menu chose the mode (s_mode) before loading the scene.

  _gameOverMessageUI = TagLookup::FindWithTag<GameOverMessageUI>("GameUI");
  // These lookups may find nothing; the pointers are tested wherever they are used, and a new use
  // must do the same.
  _settingUI = TagLookup::FindWithTag<SettingButtonUI>("GameUI");
  _continueUI = TagLookup::FindWithTag<ContinueUI>("GameUI");
  // Decides who starts play: the end of the opening fade when no tutorial page is up, otherwise
  // the closing of the last page.
  bool tutorialShowing = false;
  if (game && SceneHandoff::IsChallenge()) {
    // The cycle and its rate live on the controller, so they are reset here for the run to begin
    // at row 0.
    game->_challengeCycle = 0;
    game->_challengeParamRate = 0;
    // Every challenge run starts from a seed of its own, which its record carries.
    const uint32_t seed = RunEvents::NextChallengeSeed();
    Random::Seed(seed);
    Log::Info("RANDOM INIT !!!");
    RunEvents::Started({seed, RunEvents::LeftHanded(), RunEvents::Language()});
    if (const auto* row = game->ToChallengeModeData(0))
      CopyStartParams(row->EnemyNumsInOneGroup, row->EnemyPathSpeed, row->EnemyBaseSpeed, row->CreateEnemiesInterval);
    PaintBackground(BackgroundColor(0));
    if (_stageText) _stageText->SetText("CHALLENGE");
    ShowContinueCounter(false, 0);
  } else if (game) {
    if (const auto* row = game->ToStageData(game->_playStageIdx)) {
      // The seed comes from the stage's data, so each attempt at a stage draws the same random
      // numbers as long as the calls come in the same order. An extra Random call in the level
      // shifts everything drawn after it.
      Random::Seed(static_cast<uint32_t>(row->RandomSeed));
      Log::Info("RANDOM INIT !!!");
      _clearScore = static_cast<int>(row->ClearScore);
      CopyStartParams(row->EnemyNumsInOneGroup, row->EnemyPathSpeed, row->EnemyBaseSpeed, row->CreateEnemiesInterval);
      _stageBgType = row->BGType;
      PaintBackground(BackgroundColor(row->BGType));
    }
    if (_stageText) _stageText->SetText("STAGE " + SUniqueGameController::ToStageNumStr(game->_playStageIdx));
    if (tutorial) tutorialShowing = tutorial->ShowFirstPage(game->_playStageIdx);
    ShowContinueCounter(true, game->_currentContinue);
  }

  if (PathPlayer* player = TagLookup::FindWithTag<PathPlayer>("Player")) {
    player->_onDeadByWallDecayed = [this](OuterWallCell* cell) { OnPlayerDeadByWallDecayed(cell); };
    player->_onDead = [this] { OnPlayerDead(); };
  }

  if (_playerDeadEffectPrefab) {
    World::CreationBatch batch(GetWorld());
    // The burst pieces are made ahead and kept inactive; taking them by reference fills the array
    // itself. PlayerBurst then only has to place, show and move them.
    for (SceneObject*& piece : _playerDeadEffect) {
      piece = &_playerDeadEffectPrefab(GetWorld(), &GetTransform());
      piece->SetActive(false);
    }
  }

  _enemyFactory = TagLookup::FindWithTag<PathEnemyFactory>("EnemyFactory");
  if (PathEnemyFactory* factory = _enemyFactory.Get()) {
    // The factory is given the colour painted above, so the background must be set before this.
    // Generation stays stopped until the callback in GameStart.
    factory->Init(_bgImage ? _bgImage->color : Color{1, 1, 1, 1});
    factory->StopGenerate();
  }
  _wallPlacer = TagLookup::FindWithTag<EntityPlacerBelongPath>("WallPlacer");
  if (EntityPlacerBelongPath* walls = _wallPlacer.Get()) {
    walls->Init();
    // WallDeath collects at most one bomb for each wall, so this room is enough for it to fill the
    // list without allocating in the middle of the sequence.
    _otherBombs.reserve(walls->AllWalls().size());
  }
  if (challengeResult) challengeResult->HideBoard();

  Bomb::ResetSpriteOrder();
  _scoreManager.Init();

  if (_explosion3Prefab) {
    World::CreationBatch batch(GetWorld());
    // A negative count would become a huge size when cast, so it is raised to 0; the loop below
    // then makes nothing.
    _explosion3s.reserve(static_cast<size_t>(std::max(0, _explosion3Nums)));
    for (int i = 0; i < _explosion3Nums; ++i) {
      SpriteAnimationEffect& e = _explosion3Prefab(GetWorld(), &GetTransform());
      _explosion3s.push_back(&e);
    }
  }
  for (SpriteAnimationEffect* e : _explosion3s) {
    e->Init(&Object());
    // The x scale, held to 0 to 1, is used for all three axes: a scale of (1.5, 2, 1) becomes 1 on
    // each, and an x of 0.6 makes them all 0.6.
    const float s = std::clamp(e->GetTransform().LocalScale().x, 0.f, 1.f);
    e->GetTransform().SetLocalScale({s, s, s});
  }

  _faderUI = TagLookup::FindWithTag<FaderUI>("GameUI");
  _fadeImage = SFadeCanvas::FindFadeImage();

  // Game time stands still through the fade and the tutorial; GameStart sets it going.
  GameClock::SetScale(0);
  ShowPauseButton(false);
  // The flag is captured by value because the fade may call this after SetUp has returned. With a
  // page showing it does nothing, and OnFinishTutorial starts play instead.
  const auto afterFade = [this, tutorialShowing] {
    if (!tutorialShowing) GameStart();
  };
  if (_fadeImage)
    StartSequence(_fadeImage->PlayFade(1, 1, 0, false, afterFade));
  else
    afterFade();
}

// Called for each page the player finishes. Advance returning true means that another page is up,
// so play starts only on the call where it returns false, or at once without a tutorial.
void TestLevel::OnFinishTutorial() {
  _cueSource.Play(CueSheet_0::SE_UI_PUSH);
  if (tutorial && tutorial->Advance()) return;
  GameStart();
}

void TestLevel::GameStart() {
  // The captions count game time, so the scale must be 1 before they play; on frozen time they
  // would never reach the callback that starts the enemies.
  GameClock::SetScale(1);
  ShowReadyAndStart([this] {
    ShowPauseButton(true);
    _hasStarted = true;
    if (PathEnemyFactory* factory = _enemyFactory.Get()) factory->StartGenerate();
  });
}

// A normal stage is cleared when the score has reached its target and the score manager reports
// that it matches its destination score. The clear check here and the death handlers test each
// other's flags, so a run ends one way only. The score is updated after the check, so a change
// made by that update counts from the next frame.
void TestLevel::OnUpdate() {
  if (SceneHandoff::IsChallenge()) {
    UpdateChallengeCycle();
  } else if (!_hasGameOverStarted && !_hasGameClearStarted && _scoreManager.Score() >= _clearScore &&
             _scoreManager.IsScoreSameWithDstScore()) {
    // Set before the sequence starts, so the next frame can't start a second one.
    _hasGameClearStarted = true;
    StartSequence(StageClear());
  }
  _scoreManager.Update();
}

void TestLevel::UpdateChallengeCycle() {
  SUniqueGameController* game = SUniqueGameController::Instance();
  if (!game) return;
  _cycleTimer += Time::deltaTime;
  const auto* row = game->ToChallengeModeData(game->_challengeCycle);
  if (!row) return;
  if (_cycleTimer > row->Time) {
    ++game->_challengeCycle;
    row = game->ToChallengeModeData(game->_challengeCycle);
    // The timer restarts at 0 and drops the excess: with a row time of 30, a timer of 30.02
    // doesn't carry 0.02 into the next cycle.
    _cycleTimer = 0;
    if (PathEnemyFactory* factory = _enemyFactory.Get()) factory->RenewalCycleNum(game->_challengeCycle);
    game->PlayBGMIfNotPlay("msc_Level" + std::to_string(row->BGMTYpe + 1));
    _cueSource.Play(CueSheet_0::kBellCueName);
    StartCycleColorTween(row->BGMTYpe);
  }
  // A row without a time to its maximum starts at its maximum.
  game->_challengeParamRate = row->TimeToMaxParam > 0 ? _cycleTimer / row->TimeToMaxParam : 1.f;
  // The stored rate may pass 1, but the blend may not. With 20 seconds to the maximum and the
  // timer at 25, the rate is 1.25 and t is 1, so the row's maximum values hold until the cycle
  // ends.
  const float t = std::clamp(game->_challengeParamRate, 0.f, 1.f);
  const auto lerp = [t](float a, float b) { return a + (b - a) * t; };
  // Enemy counts are rounded to the nearest whole number, with halves going to the even one in the
  // default rounding mode: from 3 to 6, t 0.5 gives 4.5 and so 4, and t 0.6 gives 4.8 and so 5.
  CopyStartParams(static_cast<int>(std::nearbyint(lerp(static_cast<float>(row->EnemyNumsInOneGroup),
                                                       static_cast<float>(row->MaxEnemyNumsInOneGroup)))),
                  lerp(row->EnemyPathSpeed, row->MaxEnemyPathSpeed), lerp(row->EnemyBaseSpeed, row->MaxEnemyBaseSpeed),
                  lerp(row->CreateEnemiesInterval, row->MaxCreateEnemiesInterval));
}

void TestLevel::StartCycleColorTween(int bgType) {
  if (!_bgImage) return;
  // The colours live on the level so that the callback captures one pointer (no allocation).
  _cycleColorFrom = _bgImage->color;
  // The blend starts from the colour now on the image, so there is no jump at the change. The
  // tween is owned by this level, which lets OnDestroy cancel it before its callback could use a
  // destroyed object.
  _cycleColorTo = BackgroundColor(bgType);
  GetWorld().Tweens().Value(0, 1, 3, [this](float v) { PaintBackground(Lerp(_cycleColorFrom, _cycleColorTo, v)); }).SetOwner(this);
}

void TestLevel::PaintBackground(Color color) {
  if (!_bgImage) return;
  _bgImage->color = color;
  PageBackdrop::Set(color.r, color.g, color.b);
}

// The step is added per call and not scaled by frame time. At 30 degrees a call, twelve frames
// make a full turn.
void TestLevel::RotateEnemies(const std::vector<IPathEnemy*>& enemies) {
  for (IPathEnemy* enemy : enemies) {
    Transform& t = enemy->Placement();
    const Vec3 e = t.LocalEulerAngles();
    t.SetLocalEulerAngles({e.x, e.y, e.z + _rotEnemySpeed});
  }
}

Sequence TestLevel::PlaySE(float delay, int cue) {
  // Real seconds, because the explosion storm plays its sounds while game time is frozen.
  co_await WaitRealSeconds{delay};
  _cueSource.Play(cue);
}

void TestLevel::FreezeTime() {
  GameClock::SetScale(0);
  // Kept for GameOverInputWait and OnFinished_StageClear, which put it back. Any new end sequence
  // that leads to either of them must call FreezeTime first.
  _reservedFixedDeltaTime = GameClock::FixedStep();
}

bool TestLevel::ScreenTapped() const {
  return MouseAndTouchInputUtil::GetMouseButtonDown(GetWorld().GetInput(), 0);
}

// A death after the clear has begun is ignored. Otherwise the flag stops the clear check at once,
// even if the score is still rising.
void TestLevel::OnPlayerDead() {
  if (_hasGameClearStarted) return;
  _hasGameOverStarted = true;
  StartSequence(PlayerBurst());
}

// Runs on unscaled time, since it freezes the game itself. Taps count only after
// _playerSkipDeadEffectTime, when the input wait is started; the end of the burst releases that
// wait without a tap. The skip time must stay below the effect time, or the loop can end before
// the wait has started and no continue screen follows.
Sequence TestLevel::PlayerBurst() {
  if (SUniqueGameController* game = SUniqueGameController::Instance()) game->_continueCntr += 1;
  ShowPauseButton(false);
  ShowContinueCounter(false, 0);
  FreezeTime();
  _cueSource.Play(CueSheet_0::SE_PLAYERDESTROYED);
  _cueSource.Play(CueSheet_0::JGL_MISSED);
  Vec3 at{};
  if (PathPlayer* player = TagLookup::FindWithTag<PathPlayer>("Player")) {
    at = player->GetTransform().Position();
    player->Object().SetActive(false);
  }
  for (SceneObject* piece : _playerDeadEffect) {
    if (!piece) continue;
    piece->GetTransform().SetPosition(at);
    piece->SetActive(true);
  }
  // The sixteen pieces form two rings of eight, 45 degrees apart. Piece 2 is at 90 degrees and
  // flies left; piece 10 is at 450 degrees, the same direction, but moves at the slow rate. With
  // the default values the rings end about 2 and 1.4 units out.
  constexpr int kHalf = kPlayerDeadEffedtsNum / 2;
  constexpr float kStepDeg = static_cast<float>(360 / kHalf);
  bool waitStarted = false;
  for (float timer = 0; timer < _playerDeadEffectTime;) {
    const float dt = Time::unscaledDeltaTime;
    timer += dt;
    if (!waitStarted && timer > _playerSkipDeadEffectTime) {
      waitStarted = true;
      StartSequence(GameOverInputWait());
    }
    for (int i = 0; i < kPlayerDeadEffedtsNum; ++i) {
      SceneObject* piece = _playerDeadEffect[static_cast<size_t>(i)];
      if (!piece) continue;
      const float a = static_cast<float>(i) * kStepDeg * kDeg2Rad;
      const Vec3 dir{-FloatMath::Sin(a), FloatMath::Cos(a), 0};
      const float speed = _playerDeadEffectSpeedBase * (i >= kHalf ? _playerDeadEffectSpeedSlowRate : 1.f);
      piece->GetTransform().Translate(dir * (speed * dt));
    }
    co_await NextFrame{};
  }
  _toShowContinueUI = true;
}

void TestLevel::OnPlayerDeadByWallDecayed(OuterWallCell* deadWall) {
  if (_hasGameClearStarted) return;
  _hasGameOverStarted = true;
  StartSequence(WallDeath(deadWall));
}

// Runs on real time: two seconds of shaking, the dead wall's bomb, the other bombs 0.4 seconds
// later, then after another 0.4 seconds a two-second storm and the banner. The input wait begins
// with the first explosion, so a tap can bring up the continue screen while the rest is still
// playing. Without a wall or a bomb the timing is the same.
Sequence TestLevel::WallDeath(OuterWallCell* deadWall) {
  SUniqueGameController* game = SUniqueGameController::Instance();
  if (game) game->BGMCueSource().Stop();
  _cueSource.Play(CueSheet_0::SE_ALARTFINISH);
  ShowPauseButton(false);
  // The continue screen shows its own counter, which a reward then changes.
  ShowContinueCounter(false, 0);
  FreezeTime();

  Bomb* deadBomb = deadWall ? deadWall->GetBomb() : nullptr;
  for (float t = 0; t < 2;) {
    t += Time::unscaledDeltaTime;
    if (deadBomb) deadBomb->UpdateShakeAnimation(Time::unscaledDeltaTime);
    co_await NextFrame{};
  }
  _otherBombs.clear();
  if (EntityPlacerBelongPath* walls = _wallPlacer.Get())
    for (OuterWallCell* cell : walls->AllWalls()) {
      Bomb* bomb = cell->GetBomb();
      // The dead wall's bomb is left out because it goes off by itself first.
      if (cell != deadWall && bomb && bomb->Object().ActiveInHierarchy()) _otherBombs.push_back(bomb);
    }

  StartSequence(GameOverInputWait());
  StartSequence(LiftWhiteOut());
  if (deadBomb) deadBomb->Explode(false);
  co_await WaitRealSeconds{0.4f};
  for (Bomb* bomb : _otherBombs) bomb->Explode(true);
  co_await WaitRealSeconds{0.4f};

  float burstTimer = 0;
  for (float storm = 0; storm < 2;) {
    const float dt = Time::unscaledDeltaTime;
    storm += dt;
    burstTimer += dt;
    if (burstTimer > 0.3f) {
      // Starting again from 0 makes the gap 0.3 seconds plus part of a frame, so the storm has
      // about six bursts.
      burstTimer = 0;
      FireExplosionBurst();
    }
    if (!_hasWhitedOut && storm > 1) {
      // Lets the white-out happen once, halfway through the storm, and tells LiftWhiteOut that
      // there is something to lift. The image is made white before the fade begins.
      _hasWhitedOut = true;
      if (_faderUI) {
        if (UiImage* image = _faderUI->Image()) image->color = {1, 1, 1, 1};
        _faderUI->FadeOut();
      }
    }
    co_await NextFrame{};
  }
  _hasStormEnded = true;
  if (game && !SceneHandoff::IsChallenge()) game->PlayBGMIfNotPlay("msc_GameOver");
  if (_gameOverMessageUI)
    _gameOverMessageUI->ShowGameOver([this] { GoToTitle(); });
  else
    GoToTitle();
}

// Reuses the explosions made in SetUp; one is free while its object is inactive. If none is free,
// that explosion is left out of the burst, so the pool's size limits how many show at once.
void TestLevel::FireExplosionBurst() {
  const Input& input = GetWorld().GetInput();
  const float w = static_cast<float>(input.ScreenWidth());
  const float h = static_cast<float>(input.ScreenHeight());
  for (int i = 0; i < 8; ++i) {
    auto it = std::find_if(_explosion3s.begin(), _explosion3s.end(),
                           [](SpriteAnimationEffect* e) { return !e->Object().ActiveSelf(); });
    if (it == _explosion3s.end()) continue;
    SpriteAnimationEffect& e = **it;
    // Spreads the burst evenly: the eight explosions visit the four screen quarters twice. For i =
    // 3 the column and row are both 1, so on an 800 by 600 screen x falls in 400 to 800 and y in
    // 300 to 600.
    const int q = i % 4;
    const float x = Random::Range(static_cast<float>(q % 2) * w / 2, static_cast<float>(q % 2 + 1) * w / 2);
    const float y = Random::Range(static_cast<float>(q / 2) * h / 2, static_cast<float>(q / 2 + 1) * h / 2);
    const Vec2 p = MainCamera::Get().ScreenToWorld({x, y});
    e.GetTransform().SetPosition({p.x, p.y, 0});
    e.GetTransform().SetRotationZ(Random::Range(0.f, 360.f));
    // The effect and its sound share one delay so that they stay together.
    const float delay = Random::Range(0.f, 0.1f);
    e.PlayAnim(delay);
    StartSequence(PlaySE(delay, CueSheet_0::SE_EXPLOSION));
  }
}

// Both kinds of death end here, and the flag lets only one wait run per level. It ends on a tap or
// on _toShowContinueUI, which the end of the burst or of the game-over banner sets. In a challenge
// the score process must finish before the continue screen appears.
Sequence TestLevel::GameOverInputWait() {
  if (_hasInputWaitStarted) co_return;
  _hasInputWaitStarted = true;
  co_await WaitUntil([this] { return ScreenTapped() || _toShowContinueUI; });
  if (SceneHandoff::IsChallenge()) RunEvents::Over(_scoreManager.Score());
  if (SceneHandoff::IsChallenge() && challengeResult) co_await challengeResult->ChallengeScoreProcess(*this, _scoreManager.Score());
  // Time is restored before the continue screen opens because that screen freezes time itself and
  // keeps the scale and step to give back. Opened on frozen time, it would have a scale of 0 to
  // return.
  GameClock::SetScale(1);
  GameClock::SetFixedStep(_reservedFixedDeltaTime);
  if (_continueUI) _continueUI->Show(s_mode, true);
  if (!SceneHandoff::IsChallenge())
    if (SUniqueGameController* game = SUniqueGameController::Instance()) game->PlayBGMIfNotPlay("msc_GameOver");
}

// The frozen field comes back from the white-out once the storm is over, tapped or not, to sit behind
// the game-over banner, the score notices, the ranking board and the continue screen (over white the
// banner is lost and their dim turns a flat grey).
Sequence TestLevel::LiftWhiteOut() {
  co_await WaitUntil([this] { return _hasStormEnded; });
  if (_hasWhitedOut && _faderUI) _faderUI->FadeIn();
}

Sequence TestLevel::StageClear() {
  SUniqueGameController* game = SUniqueGameController::Instance();
  if (!game) co_return;
  // Lets a flush in progress finish while game time still runs; freezing first could leave it half
  // done. The clear flag is already set, so a death during this wait has no effect.
  co_await WaitUntil([game] { return !game->_isFlushing; });
  game->_continueCntr = 0;
  ShowPauseButton(false);
  FreezeTime();
  game->PlayBGMIfNotPlay("msc_StageClearPre");
  // Static, so that the references below stay valid across the frames this sequence waits.
  static const std::vector<OuterWallCell*> kNoWalls;
  static const std::vector<IPathEnemy*> kNoEnemies;
  const auto& walls = _wallPlacer.Get() ? _wallPlacer->AllWalls() : kNoWalls;
  const auto& enemies = _enemyFactory.Get() ? _enemyFactory->AllEnemies() : kNoEnemies;
  // The viruses spin, then spin while they and the decay shrink away. A phase ends as soon as the
  // field has nothing left for it to show: a flush that has just washed the field empty would
  // otherwise hold the banner back for six seconds over a still field.
  const auto shown = [](const SceneObject* o) { return o && o->ActiveInHierarchy() && o->GetTransform().LocalScale().x > 0; };
  const auto anyVirusShown = [&] {
    return std::any_of(enemies.begin(), enemies.end(), [&](const IPathEnemy* e) { return shown(&e->SceneObject()); });
  };
  const auto anythingShown = [&] {
    return anyVirusShown() ||
           std::any_of(walls.begin(), walls.end(), [&](const OuterWallCell* cell) { return shown(cell->DecaySprite()); });
  };
  for (float t = 0; t < 2 && anyVirusShown(); t += Time::unscaledDeltaTime) {
    RotateEnemies(enemies);
    co_await NextFrame{};
  }
  // Takes 0.01 off each axis per frame, so a scale of 1 is gone after 100 frames. The floor at 0
  // keeps a scale from turning negative, which would mirror the sprite and make it grow again.
  const auto shrink = [](Transform& t) {
    const Vec3 s = t.LocalScale();
    t.SetLocalScale({std::max(0.f, s.x - 0.01f), std::max(0.f, s.y - 0.01f), std::max(0.f, s.z - 0.01f)});
  };
  for (float t = 0; t < 4 && anythingShown(); t += Time::unscaledDeltaTime) {
    RotateEnemies(enemies);
    for (IPathEnemy* enemy : enemies) shrink(enemy->Placement());
    for (OuterWallCell* cell : walls)
      if (SceneObject* decay = cell->DecaySprite()) shrink(decay->GetTransform());
    co_await NextFrame{};
  }
  game->PlayBGMIfNotPlay("jgl_StageClear");
  if (_gameOverMessageUI)
    _gameOverMessageUI->ShowStageClear([this] { OnFinished_StageClear(); });
  else
    OnFinished_StageClear();
}

// The progress is stored in the callback after the fade, and before the scene is loaded. Time is
// restored first so that the next scene doesn't begin frozen.
void TestLevel::OnFinished_StageClear() {
  const auto next = [this] {
    GameClock::SetScale(1);
    GameClock::SetFixedStep(_reservedFixedDeltaTime);
    SUniqueGameController* game = SUniqueGameController::Instance();
    if (!game) return;
    const int idx = game->_playStageIdx;
    const int stageNumMax = game->ToStageNumMax();
    const auto* row = game->ToStageData(idx);
    // Clearing such a stage moves the continue point to the one after it: index 2 stores 3. The
    // last stage is left out because no stage follows it.
    if (row && row->IsRespawnStage && idx < stageNumMax - 1) {
      game->_respawnStageIdx = idx + 1;
      game->Save().SetContinueStageIdx(idx + 1);
    }
    // Only clearing the newest opened stage opens another: replaying index 1 with 4 opened changes
    // nothing.
    if (game->OpenedStageIdx() == idx) {
      game->SetOpenedStageIdx(idx + 1);
      game->SaveCurrentData();
    }
    const char* scene = NextSceneAfterClear(idx, stageNumMax);
    // The string_view makes this compare the text, not the pointers. For stage select and the
    // ending the stage index stays as it is.
    if (scene == std::string_view("NextLevel")) game->_playStageIdx = idx + 1;
    Log::Info(std::string("Stage clear: ") + scene);
    GetWorld().LoadScene(scene);
  };
  if (_fadeImage)
    StartSequence(_fadeImage->PlayFade(1, 0, 1, false, next));
  else
    next();
}

// Without the captions the callback runs at once, so play still starts.
void TestLevel::ShowReadyAndStart(std::function<void()> onComplete) {
  if (_readyAndStartUI)
    _readyAndStartUI->Play(std::move(onComplete));
  else
    onComplete();
}

// The button also opens the pause menu when the window loses focus, so hiding it keeps that menu
// from coming up during the end sequences.
void TestLevel::ShowPauseButton(bool shown) {
  if (_settingUI) _settingUI->Object().SetActive(shown);
}

// The number matters only when the counter is shown; callers that hide it pass 0.
void TestLevel::ShowContinueCounter(bool shown, int continueNums) {
  if (!_playerContinueNumUI) return;
  _playerContinueNumUI->Object().SetActive(shown);
  if (shown) _playerContinueNumUI->Init(continueNums);
}

void TestLevel::OnDestroy() {
  GetWorld().Tweens().CancelOwner(this);
  if (PathEnemyFactory* factory = _enemyFactory.Get()) {
    factory->_notPlay = true;
    factory->Refleash();
  }
  if (EntityPlacerBelongPath* walls = _wallPlacer.Get()) walls->Reflesh();
  // This flag is on the controller and outlives the level. Left set, it would hold the next
  // level's StageClear at its first wait.
  if (SUniqueGameController* game = SUniqueGameController::Instance()) game->_isFlushing = false;
  // The level can be left while time is frozen, so the scale is put back for whatever scene
  // follows.
  GameClock::SetScale(1);
}

}  // namespace rw
