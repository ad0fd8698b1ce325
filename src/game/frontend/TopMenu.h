// The top menu scene's component: the entry fade, the screen title, the scene changes to stage
// select, the ranking boards and a challenge (after the log-in and the chance of an advert).
#pragma once

#include <memory>
#include <string>

#include "audio/CuePlayer.h"
#include "backend/AdvertService.h"
#include "engine/Component.h"
#include "engine/Sequence.h"
#include "game/controller/SceneHandoff.h"

namespace rw {

class ChallengeLogin;
class RankingAccount;
class TopMenuButtonGroupUI;
class UiText;

class TopMenu : public Component {
 public:
  using FromScene = SceneHandoff::FromScene;
  static inline FromScene& s_from = SceneHandoff::s_from;
  static constexpr const char* kUserLoginNum = "LoginNums";

  TopMenu();
  ~TopMenu() override;

  void OnClickStageMode();
  void OnClickPlayChallengeMode();
  void OnClickRanking();
  void OnClickChallengeMode();
  void OnClickSetting();
  void OnClickBackFromChallengeMode();
  void OnClickBackFromOption();
  void RenewalTitletext(const std::string& key);
  Sequence LoginAndStartChallengeMode();
  void HandleShowResult(AdvertService::ShowResult result);
  bool IsEntryFadeRunning() const { return _isFading; }

  // Scene data.
  TopMenuButtonGroupUI* _buttonGroupUI = nullptr;
  UiText* _title = nullptr;
  float _startChallengeAdsRatio = 0.3f;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  Sequence EntryFade();
  Sequence FadeOutAndLogin();

  bool _isFading = false;
  bool _isLeaving = false;
  bool _hasAdsFInished = false;
  std::unique_ptr<RankingAccount> _account;
  std::unique_ptr<ChallengeLogin> _login;
};

}  // namespace rw
