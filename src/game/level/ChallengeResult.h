// What follows a challenge game over: the score filed among the player's ten best, the connecting
// step against the ranking service, the retry question on a network error or a busy server, the
// notice of a score the server refused, the places announced
// in the level's notice box and the ranking board with the three lists until Next is pressed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/CuePlayer.h"
#include "engine/Component.h"
#include "game/ranking/ChallengeScoreProcess.h"

namespace rw {

class NoticeMessageUI;
class ParseClient;
class RankingGroupUI;
class ServerData;
class UiButton;
class UiCanvasGroup;
class UiText;

class ChallengeResult : public Component {
 public:
  using State = rw::ChallengeScoreProcess::ChallengeScoreProcessState;

  // Scene data.
  float noticeSeconds = 3;
  // The ranking client; null uses the game's online service.
  ParseClient* client = nullptr;

  // The board with its title bar and Next button under a UI canvas, hidden; the notice box is
  // the level's.
  static ChallengeResult& Create(SceneObject& canvas, NoticeMessageUI& notice);

  // The whole sequence for one final score; the caller waits for its end.
  Sequence ChallengeScoreProcess(Component& owner, int finalScore);
  void OnPressedNextButtonOnRanking();
  void HideBoard();

  State CurrentState() const { return _state; }
  int SubmittedCount() const { return _submittedCount; }
  const std::string& NoticeText() const;
  bool IsBoardShown() const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Sequence LogInIfNeeded();
  Sequence NetWorkError();
  Sequence ShowResult(const rw::ChallengeScoreProcess::Ranks* ranks, int finalScore);
  void ShowBoard(const rw::ChallengeScoreProcess::Ranks* ranks, int finalScore);
  void ShowNotice(const std::string& msg, int type);
  void HideNotice();
  static std::string LocalDateText();

  NoticeMessageUI* _noticeMessageUI = nullptr;
  RankingGroupUI* _rankingGroupUI = nullptr;
  UiCanvasGroup* _boardGroup = nullptr;
  UiText* _rankingTitleText = nullptr;
  UiButton* _backButton = nullptr;
  std::vector<RankingTestObject::Score> _month, _week, _day;
  std::unique_ptr<ServerData> _serverData;
  CuePlayer _cueSource;
  std::string _userName;
  State _state = State::Finished;
  bool _pressedNextButtonOnRanking = false;
  int _submittedCount = 0;
  bool _serverBusy = false;  // the last attempt was turned away for now: the retry question says so
};

}  // namespace rw
