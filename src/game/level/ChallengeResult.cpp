// The challenge result: filing, submission, notices and the result board.
#include "game/level/ChallengeResult.h"

#include <chrono>
#include <ctime>
#include <exception>

#include "game/controller/CueSheet_0.h"
#include "backend/OnlineService.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/Localize.h"
#include "game/shared/RankingGroupUI.h"
#include "game/shared/NoticeMessageUI.h"
#include "game/controller/RunEvents.h"
#include "game/ranking/ChallengeLogin.h"
#include "game/ranking/ChallengeScoreSubmission.h"
#include "game/ranking/RankingAccount.h"
#include "game/ranking/ServerData.h"
#include "ui/UiButton.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"

namespace rw {
namespace {

using Anchor = UiRect::Anchor;
using Score = RankingTestObject::Score;

// A record for the board; a date the record format refuses keeps the score without one.
Score MakeRecord(const std::string& name, int score, const std::string& date) {
  // Both the private filing and the board build their records here. An exception let through would
  // break off the result sequence, in the first case before the score is saved or sent.
  try {
    return Score(name, score, date);
  } catch (const std::exception& e) {
    Log::Warning(std::string("Score date not understood: ") + e.what());
    Score record;
    record.name = name;
    record.score = score;
    return record;
  }
}

}  // namespace

// Builds the widgets first and then hands them to the component, which keeps plain pointers to
// them. They all sit under the same root except the notice box, which belongs to the caller and
// has to outlive this component's use of it.
ChallengeResult& ChallengeResult::Create(SceneObject& canvas, NoticeMessageUI& notice) {
  UiRect& rootRect = UiFactory::Group(canvas, "ChallengeResult", Anchor::Stretch, {0, 0}, {0, 0});
  SceneObject& root = rootRect.Object();
  auto& board = root.AddComponent<UiCanvasGroup>();
  UiImage& dim = UiFactory::Image(root, "Dim", nullptr, Palette::Alpha(Palette::kInk, 0.5f), Anchor::Stretch, {0, 0}, {0, 0});
  // The dimmed layer takes pointer hits itself, so a press beside the board doesn't reach the UI
  // behind it.
  dim.raycastTarget = true;
  UiImage& titleBar = UiFactory::Panel(root, "TitleBar", Palette::kWaterLight, Anchor::Top, {0, -90}, {880, 140});
  UiText& title = UiFactory::Text(titleBar.Object(), "Title", "", 64, Palette::kInk, Anchor::Stretch, {0, 0}, {0, 0});
  RankingGroupUI& group = RankingGroupUI::Create(root, {0, 20}, {980, 1340});
  // Between the board and the play field's caption at the bottom edge, covering neither.
  UiButton& next = UiFactory::Button(root, "RankingNext", "", Palette::kUiAccent, Anchor::Bottom, {0, 130}, {520, 160});

  auto& result = root.AddComponent<ChallengeResult>();
  result._boardGroup = &board;
  result._rankingTitleText = &title;
  result._rankingGroupUI = &group;
  result._backButton = &next;
  result._noticeMessageUI = &notice;
  next.onClick.AddListener([&result] { result.OnPressedNextButtonOnRanking(); });
  return result;
}

void ChallengeResult::OnCreate() {
  HideBoard();
  if (_rankingTitleText) _rankingTitleText->SetText(Localize::GetText("Ranking"));
  if (_backButton)
    if (auto* text = _backButton->Object().GetComponentInChildren<UiText>(true)) text->SetText(Localize::GetText("Next"));
}

// The ranking group was given a raw pointer to this data in ChallengeScoreProcess, so it must not
// ask for it after this point.
void ChallengeResult::OnDestroy() { _serverData.reset(); }

// The type is the number of a NoticeMessageUI::Type. Callers here pass 0 for plain notices and 2
// for the questions answered with yes or no.
void ChallengeResult::ShowNotice(const std::string& msg, int type) {
  if (_noticeMessageUI) _noticeMessageUI->Show(msg, static_cast<NoticeMessageUI::Type>(type));
}

void ChallengeResult::HideNotice() {
  if (_noticeMessageUI) _noticeMessageUI->Hide();
}

const std::string& ChallengeResult::NoticeText() const {
  // The method returns a reference, so the empty answer needs a string that outlives the call.
  static const std::string kNone;
  return _noticeMessageUI && _noticeMessageUI->IsShown() ? _noticeMessageUI->ShownText() : kNone;
}

bool ChallengeResult::IsBoardShown() const { return _boardGroup && _boardGroup->alpha > 0; }

void ChallengeResult::HideBoard() {
  if (_rankingGroupUI) _rankingGroupUI->Hide();
  if (_boardGroup) _boardGroup->SetVisible(false, false, false);
}

// Only raises a flag; ShowResult is waiting on it and does the closing.
void ChallengeResult::OnPressedNextButtonOnRanking() {
  _cueSource.Play(CueSheet_0::SE_UI_PUSH);
  _pressedNextButtonOnRanking = true;
}

std::string ChallengeResult::LocalDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C calendar counts years from 1900 and months from 0, while chrono uses the plain year and
  // months from 1, so tm_mon 0 becomes month 1.
  const std::chrono::year_month_day date{std::chrono::year(local.tm_year + 1900),
                                         std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                         std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  return RankingTestObject::ToDateText(date, RankingTestObject::kDateFormat);
}

// Files the score locally, logs in if needed, then runs a small state machine: each pass of the
// loop handles _state, and the step it awaits leaves the next state behind. A result state ends in
// Finished through ShowResult, and a network error leads either back to ConnectingServer or to
// Finished.
Sequence ChallengeResult::ChallengeScoreProcess(Component& owner, int finalScore) {
  SUniqueGameController* game = SUniqueGameController::Instance();
  _userName = game ? game->UserName() : std::string(SaveData::kDefaultUserName);
  // Filed before any network step, so the player's own list keeps the score even when the
  // connection fails or is given up. The save is written only when FilePrivateScore reports true.
  if (game && rw::ChallengeScoreProcess::FilePrivateScore(game->_currentSaveData->_privateScores,
                                                      MakeRecord(_userName, finalScore, LocalDateText())))
    game->SaveCurrentData();
  if (game) game->PlayBGMIfNotPlay("msc_Ranking");
  // Has to be settled before the server data is built and before LogInIfNeeded, since both
  // dereference it.
  if (!client) client = &OnlineService::Instance().Client();
  // Made once and kept for later attempts and later runs until OnDestroy, so changing client after
  // the first run doesn't change the one this data was built with.
  if (!_serverData) {
    _serverData = std::make_unique<ServerData>(*client);
    if (_rankingGroupUI) _rankingGroupUI->SetupAsSelfServerAccess(_serverData.get());
  }
  co_await LogInIfNeeded();

  _state = State::ConnectingServer;
  while (_state != State::Finished) {
    switch (_state) {
      case State::ConnectingServer: {
        ShowNotice(Localize::GetText("Text_ConnectingServer"), 0);
        // Each attempt gets a fresh submission with the same name and score, on the shared server
        // data. Its count is added to the total, its state picks the next case, and its busy flag
        // chooses the wording in NetWorkError.
        ChallengeScoreSubmission submission(*_serverData, _userName, finalScore);
        co_await submission.ConnectingServer(owner);
        _submittedCount += submission.SubmittedCount();
        _state = submission.CurrentState();
        _serverBusy = submission.Busy();
        // A network error goes on to its notice at once; the other outcomes let one frame pass
        // first.
        if (_state != State::NetWorkError) co_await NextFrame{};
        break;
      }
      case State::NetWorkError:
        co_await NetWorkError();
        break;
      case State::Result_RankIn: {
        _cueSource.Play(CueSheet_0::JGL_RANKIN);
        // Needs all three lists to be loaded, as they are dereferenced unchecked. The ranks stay
        // alive in this sequence while ShowResult holds a pointer to them.
        const auto ranks = rw::ChallengeScoreProcess::CalcRanks(*_serverData->MonthlyRanking(), *_serverData->WeeklyRanking(),
                                                            *_serverData->DaylyRanking(), finalScore);
        ShowNotice(Localize::GetText("Text_Rankin") + rw::ChallengeScoreProcess::PlaceText(ranks), 0);
        co_await ShowResult(&ranks, finalScore);
        break;
      }
      case State::Result_OutOfRank:
        ShowNotice(Localize::GetText("Text_NorRankin"), 0);
        // Null ranks tell ShowBoard to show the lists unchanged, with no row highlighted.
        co_await ShowResult(nullptr, finalScore);
        break;
      case State::Result_NotSendScore:
        ShowNotice(Localize::GetText("Text_ScoreRefused"), 0);
        co_await ShowResult(nullptr, finalScore);
        break;
      // Ends the loop for a state with no case of its own, which would otherwise spin here without
      // ever yielding.
      default:
        _state = State::Finished;
        break;
    }
  }
  // Sent, refused or given up: the run's ticket serves no other run.
  RunEvents::SpendRunTicket();
}

// A run started straight in the play scene skips the top menu and its log-in; a registered player
// logs in here so that the score can be sent.
Sequence ChallengeResult::LogInIfNeeded() {
  SUniqueGameController* game = SUniqueGameController::Instance();
  // The default name marks a player who hasn't registered, so there is no account to log in with.
  // A user who is already logged in is left alone.
  if (!game || client->CurrentUser() || _userName == SaveData::kDefaultUserName) co_return;
  RankingAccount account(*client, game->Save().Store(), OnlineService::Instance().Settings().registerPass);
  ChallengeLogin login(account);
  // The outcome isn't examined here; the caller goes on to the connecting step either way.
  co_await login.Run(_userName);
}

// Shows the error for noticeSeconds, then asks up to two questions: reconnect, and if not, whether
// to really disconnect. Yes to the first retries; no then yes gives up and finishes; no then no
// counts as a change of mind and retries as well.
Sequence ChallengeResult::NetWorkError() {
  ShowNotice(Localize::GetText(_serverBusy ? "Text_VerifierBusy" : "Text_NetWorkError"), 0);
  co_await WaitRealSeconds{noticeSeconds};
  bool answered = false;
  bool yes = false;
  ShowNotice(Localize::GetText("Text_ReconnectServer"), 2);
  _noticeMessageUI->_onYesButton = [&] { answered = yes = true; };
  _noticeMessageUI->_onNoButton = [&] { answered = true; };
  co_await WaitUntil([&] { return answered; });
  if (yes) {
    _state = State::ConnectingServer;
    co_await NextFrame{};
    co_return;
  }
  // The same two handlers serve the second question. Without this reset the wait below would see
  // the first answer and pass at once.
  answered = yes = false;
  ShowNotice(Localize::GetText("Text_ConfirmDisconnect"), 2);
  co_await WaitUntil([&] { return answered; });
  _noticeMessageUI->_onYesButton = nullptr;
  _noticeMessageUI->_onNoButton = nullptr;
  if (yes) {
    ShowNotice(Localize::GetText("Text_CancelRegister"), 0);
    co_await WaitRealSeconds{noticeSeconds};
    HideNotice();
    _state = State::Finished;
  } else {
    HideNotice();
    _state = State::ConnectingServer;
    co_await NextFrame{};
  }
}

// Leaves the notice up for noticeSeconds, then swaps it for the board and holds the whole sequence
// until Next is pressed.
Sequence ChallengeResult::ShowResult(const rw::ChallengeScoreProcess::Ranks* ranks, int finalScore) {
  co_await WaitRealSeconds{noticeSeconds};
  HideNotice();
  ShowBoard(ranks, finalScore);
  // Cleared right before the wait, so a press left over from an earlier board can't close this
  // one.
  _pressedNextButtonOnRanking = false;
  co_await WaitUntil([this] { return _pressedNextButtonOnRanking; });
  HideBoard();
  _state = State::Finished;
}

// The board takes the three lists as they were fetched, each with the new record merged in after
// a rank-in, and highlights it at its insertion index.
void ChallengeResult::ShowBoard(const rw::ChallengeScoreProcess::Ranks* ranks, int finalScore) {
  // Comes before the check for missing lists, so Next can still be pressed and ShowResult can
  // finish when there is nothing to list.
  if (_boardGroup) _boardGroup->SetVisible(true, true, true);
  if (!_rankingGroupUI || !_serverData || !_serverData->DaylyRanking() || !_serverData->WeeklyRanking() ||
      !_serverData->MonthlyRanking())
    return;
  const auto copy = [](const ServerData::Ranking& list) { return std::vector<Score>(list.begin(), list.end()); };
  if (ranks) {
    // Dated with the server's day rather than the device's, unlike the record in the private list.
    const Score record = MakeRecord(_userName, finalScore, _serverData->Today().value_or(""));
    _month = rw::ChallengeScoreProcess::MergedList(*_serverData->MonthlyRanking(), record);
    _week = rw::ChallengeScoreProcess::MergedList(*_serverData->WeeklyRanking(), record);
    _day = rw::ChallengeScoreProcess::MergedList(*_serverData->DaylyRanking(), record);
    _rankingGroupUI->SetNewScoreIdx(ranks->month.idx, ranks->week.idx, ranks->day.idx);
  } else {
    _month = copy(*_serverData->MonthlyRanking());
    _week = copy(*_serverData->WeeklyRanking());
    _day = copy(*_serverData->DaylyRanking());
    // Minus one stands for no new record, and clears a highlight set by an earlier rank-in.
    _rankingGroupUI->SetNewScoreIdx(-1, -1, -1);
  }
  // Opens on the daily list. The arguments run month, week, day here, the same order as in
  // SetNewScoreIdx.
  _rankingGroupUI->Show(RankingGroupUI::Ranking::Dayly, _month, _week, _day);
}

}  // namespace rw
