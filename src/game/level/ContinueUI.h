// The continue screen after a death or game over: its button panel slides in, then the player
// continues (spending a continue in stage mode) or gives up; an advert reward can add continues.
// It freezes game time while it is shown and gives it back when it leaves the scene.
#pragma once

#include "audio/CuePlayer.h"
#include "engine/Component.h"
#include "engine/Vector.h"
#include "game/controller/GameTables.h"

namespace rw {

class FadeImage;
class LuckyAdsUI;
class PlayerContinueNumUI;
class UiButton;
class UiCanvasGroup;
class UiRect;

class ContinueUI : public Component {
 public:
  using Mode = GameTables::Mode;

  // Scene data.
  UiRect* _buttons = nullptr;
  UiButton* _restart = nullptr;
  UiButton* _returnToTitle = nullptr;
  PlayerContinueNumUI* _playerContinueUI = nullptr;
  LuckyAdsUI* _luckyAdsUI = nullptr;
  Vec3 _motionPosDiff{0, 100, 0};
  float _motionSpeed = 1500;
  int _adsProbabiliry = 30;
  float _retryChallengeAdsRatio = 0.3f;

  // The screen's tree under a UI canvas (tag "GameUI"), hidden.
  static ContinueUI& Create(SceneObject& canvas);

  void Show(Mode gameMode, bool isTimeStop);
  void ContinueGame();
  void ReturnToTitle();
  void IncreaseRetryNums();
  void RetryGame();
  void HandleShowResult(int result);

  bool IsShown() const;
  bool CantTapped() const { return _cantTapped; }

 protected:
  void OnCreate() override;

 private:
  Sequence SlideIn();
  Sequence Continue();
  Sequence GiveUp();
  Sequence AddRetries(int count);
  Sequence SlideOut();
  void RestoreTime();
  void ShowContinueNum(bool emphasis);

  UiCanvasGroup* _canvasGroup = nullptr;
  CuePlayer _cueSource;
  FadeImage* _fadeImage = nullptr;
  Vec2 _restingPosition{};
  float _preservedTimeScale = 0;
  float _preservedFixedDeltaTime = 0;
  bool _isTimeStopper = false;
  bool _cantTapped = false;
  Mode _gameMode = Mode::Normal;
  bool _hasAdsFInished = false;
};

}  // namespace rw
