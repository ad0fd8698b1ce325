// The stage select scene's component: the entry fade, the list opened by progress, the one-time
// notice about the mode, the continue counter, and starting a world (always at its first stage) or
// going back to the top menu. No button counts while a fade runs.
#pragma once

#include "audio/CuePlayer.h"
#include "engine/Component.h"
#include "engine/Sequence.h"
#include "game/controller/SceneHandoff.h"

namespace rw {

class LuckyAdsUI;
class NoticeMessageUI;
class PlayerContinueNumUI;
class UiText;
class WorldSelectListUI;

class StageSelect : public Component {
 public:
  static inline bool& s_canAds = SceneHandoff::s_canAds;

  void OnClickStageButton(int world, int stage);
  void OnClickBackButton();
  void OnAdsReward();
  bool IsFadePending() const { return _isFadePending; }

  // Scene data.
  UiText* _sceneTitle = nullptr;
  UiText* _backButtonTitle = nullptr;
  WorldSelectListUI* _worldSelectListUI = nullptr;
  PlayerContinueNumUI* _playerContinueNumUI = nullptr;
  LuckyAdsUI* _luckyAdsUI = nullptr;
  int _luckyAdsProbability = 30;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  Sequence EntryFade();
  void Leave(const char* scene);
  Sequence ShowLuckyAdsOffer();

  CuePlayer _cueSource;
  NoticeMessageUI* _noticeMessageUI = nullptr;
  bool _isFadePending = false;
};

}  // namespace rw
