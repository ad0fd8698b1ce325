// What follows a challenge game over: the score filed among the player's ten best, the connecting
// step against the ranking service, the retry question on a network error, the places announced
// and the board of today's, this week's and this month's lists until Next is pressed. It owns
// the level's notice box and result board.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "audio/CuePlayer.h"
#include "engine/Component.h"
#include "game/ranking/ChallengeScoreProcess.h"

namespace rw {

class ParseClient;
class ServerData;
class UiButton;
class UiCanvasGroup;
class UiText;

class ChallengeResult : public Component {
 public:
  using State = rw::ChallengeScoreProcess::ChallengeScoreProcessState;
  enum class NoticeType { Message, OKButton, YNButton };

  // Scene data.
  float _noticeSeconds = 3;
  // The ranking client; null uses the game's online service.
  ParseClient* _client = nullptr;

  // The notice and the board under a UI canvas, hidden.
  static ChallengeResult& Create(SceneObject& canvas);

  // The whole sequence for one final score; the caller waits for its end.
  Sequence ChallengeScoreProcess(Component& owner, int finalScore);
  void OnPressedNextButtonOnRanking();
  void HideBoard();

  State CurrentState() const { return _state; }
  int SubmittedCount() const { return _submittedCount; }
  const std::string& NoticeText() const { return _noticeText; }
  bool IsBoardShown() const;

  void ShowNotice(const std::string& msg, NoticeType type);
  void HideNotice();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Sequence LogInIfNeeded();
  Sequence NetWorkError();
  Sequence ShowResult(const rw::ChallengeScoreProcess::Ranks* ranks, int finalScore);
  void ShowBoard(const rw::ChallengeScoreProcess::Ranks* ranks, int finalScore);
  static std::string LocalDateText();

  UiCanvasGroup* _noticeGroup = nullptr;
  UiText* _noticeMessage = nullptr;
  UiButton* _yesButton = nullptr;
  UiButton* _noButton = nullptr;
  UiCanvasGroup* _boardGroup = nullptr;
  UiText* _boardTitle = nullptr;
  UiText* _boardRows = nullptr;
  UiButton* _backButton = nullptr;
  std::function<void()> _onYesButton;
  std::function<void()> _onNoButton;
  std::unique_ptr<ServerData> _serverData;
  CuePlayer _cueSource;
  std::string _noticeText;
  std::string _userName;
  State _state = State::Finished;
  bool _pressedNextButtonOnRanking = false;
  int _submittedCount = 0;
};

}  // namespace rw
