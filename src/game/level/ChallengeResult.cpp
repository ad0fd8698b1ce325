// The challenge result: filing, submission, notices and the result board.
#include "game/level/ChallengeResult.h"

#include <chrono>
#include <ctime>
#include <exception>

#include "audio/CueSheet_0.h"
#include "backend/OnlineService.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/frontend/Localize.h"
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

UiCanvasGroup& Overlay(SceneObject& parent, const char* name, float dimAlpha) {
  UiRect& rect = UiFactory::Group(parent, name, Anchor::Stretch, {0, 0}, {0, 0});
  auto& group = rect.Object().AddComponent<UiCanvasGroup>();
  UiImage& dim = UiFactory::Image(rect.Object(), "Dim", nullptr, Palette::Alpha(Palette::kInk, dimAlpha), Anchor::Stretch,
                                  {0, 0}, {0, 0});
  dim.raycastTarget = true;
  return group;
}

}  // namespace

ChallengeResult& ChallengeResult::Create(SceneObject& canvas) {
  UiRect& rootRect = UiFactory::Group(canvas, "ChallengeResult", Anchor::Stretch, {0, 0}, {0, 0});
  SceneObject& root = rootRect.Object();

  UiCanvasGroup& board = Overlay(root, "RankingBoard", 0.5f);
  UiImage& boardPanel = UiFactory::Panel(board.Object(), "Panel", Palette::kWhite, Anchor::Center, {0, 60}, {960, 1500});
  UiImage& titleBar = UiFactory::Panel(boardPanel.Object(), "TitleBar", Palette::kWaterLight, Anchor::Top, {0, -30}, {880, 140});
  UiText& title = UiFactory::Text(titleBar.Object(), "Title", "", 64, Palette::kInk, Anchor::Stretch, {0, 0}, {0, 0});
  UiText& rows = UiFactory::Text(boardPanel.Object(), "Rows", "", 40, Palette::kInk, Anchor::Center, {0, -20}, {860, 1080});
  rows.vAlign = Font::VAlign::Top;
  UiButton& next = UiFactory::Button(boardPanel.Object(), "RankingNext", "", Palette::kUiAccent, Anchor::Bottom, {0, 50},
                                     {520, 160});

  UiCanvasGroup& notice = Overlay(root, "NoticeMessage", 0.35f);
  UiImage& noticePanel = UiFactory::Panel(notice.Object(), "Panel", Palette::kWhite, Anchor::Center, {0, 0}, {900, 640});
  UiText& message = UiFactory::Text(noticePanel.Object(), "Message", "", 48, Palette::kInk, Anchor::Top, {0, -50}, {800, 330});
  UiButton& yes = UiFactory::Button(noticePanel.Object(), "NoticeYes", "", Palette::kUiAccent, Anchor::BottomLeft, {60, 50},
                                    {360, 160});
  UiButton& no = UiFactory::Button(noticePanel.Object(), "NoticeNo", "", Palette::kGreyMid, Anchor::BottomRight, {-60, 50},
                                   {360, 160});

  auto& result = root.AddComponent<ChallengeResult>();
  result._boardGroup = &board;
  result._boardTitle = &title;
  result._boardRows = &rows;
  result._backButton = &next;
  result._noticeGroup = &notice;
  result._noticeMessage = &message;
  result._yesButton = &yes;
  result._noButton = &no;
  next.pressSound = [] {};  // the handler plays the press cue
  next.onClick.AddListener([&result] { result.OnPressedNextButtonOnRanking(); });
  yes.onClick.AddListener([&result] {
    if (result._onYesButton) result._onYesButton();
  });
  no.onClick.AddListener([&result] {
    if (result._onNoButton) result._onNoButton();
  });
  return result;
}

void ChallengeResult::OnCreate() {
  HideNotice();
  HideBoard();
  if (_boardTitle) _boardTitle->SetText(Localize::GetText("Ranking"));
  if (_backButton)
    if (auto* text = _backButton->Object().GetComponentInChildren<UiText>(true)) text->SetText(Localize::GetText("Next"));
}

void ChallengeResult::OnDestroy() { _serverData.reset(); }

void ChallengeResult::ShowNotice(const std::string& msg, NoticeType type) {
  _noticeText = msg;
  if (_noticeGroup) _noticeGroup->SetVisible(true, true, true);
  if (_noticeMessage) _noticeMessage->SetText(msg);
  const bool yn = type == NoticeType::YNButton;
  const auto label = [](UiButton* b, const char* key) {
    if (!b) return;
    if (auto* t = b->Object().GetComponentInChildren<UiText>(true)) t->SetText(Localize::GetText(key));
  };
  if (_yesButton) _yesButton->Object().SetActive(yn || type == NoticeType::OKButton);
  if (_noButton) _noButton->Object().SetActive(yn);
  label(_yesButton, yn ? "Yes" : "OK");
  label(_noButton, "No");
}

void ChallengeResult::HideNotice() {
  _noticeText.clear();
  if (_noticeGroup) _noticeGroup->SetVisible(false, false, false);
}

bool ChallengeResult::IsBoardShown() const { return _boardGroup && _boardGroup->alpha > 0; }

void ChallengeResult::HideBoard() {
  if (_boardGroup) _boardGroup->SetVisible(false, false, false);
}

void ChallengeResult::OnPressedNextButtonOnRanking() {
  _cueSource.Play(CueSheet_0::SE_UI_PUSH);
  _pressedNextButtonOnRanking = true;
}

std::string ChallengeResult::LocalDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::chrono::year_month_day date{std::chrono::year(local.tm_year + 1900),
                                         std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                         std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  return RankingTestObject::ToDateText(date, RankingTestObject::kDateFormat);
}

Sequence ChallengeResult::ChallengeScoreProcess(Component& owner, int finalScore) {
  SUniqueGameController* game = SUniqueGameController::Instance();
  _userName = game ? game->UserName() : std::string(SaveData::kDefaultUserName);
  if (game && rw::ChallengeScoreProcess::FilePrivateScore(game->_currentSaveData->_privateScores,
                                                      MakeRecord(_userName, finalScore, LocalDateText())))
    game->SaveCurrentData();
  if (game) game->PlayBGMIfNotPlay("msc_Ranking");
  if (!_client) _client = &OnlineService::Instance().Client();
  if (!_serverData) _serverData = std::make_unique<ServerData>(*_client);
  co_await LogInIfNeeded();

  _state = State::ConnectingServer;
  while (_state != State::Finished) {
    switch (_state) {
      case State::ConnectingServer: {
        ShowNotice(Localize::GetText("Text_ConnectingServer"), NoticeType::Message);
        ChallengeScoreSubmission submission(*_serverData, _userName, finalScore);
        co_await submission.ConnectingServer(owner);
        _submittedCount += submission.SubmittedCount();
        _state = submission.CurrentState();
        if (_state != State::NetWorkError) co_await NextFrame{};
        break;
      }
      case State::NetWorkError:
        co_await NetWorkError();
        break;
      case State::Result_RankIn: {
        _cueSource.Play(CueSheet_0::JGL_RANKIN);
        const auto ranks = rw::ChallengeScoreProcess::CalcRanks(*_serverData->MonthlyRanking(), *_serverData->WeeklyRanking(),
                                                            *_serverData->DaylyRanking(), finalScore);
        ShowNotice(Localize::GetText("Text_Rankin") + rw::ChallengeScoreProcess::PlaceText(ranks), NoticeType::Message);
        co_await ShowResult(&ranks, finalScore);
        break;
      }
      case State::Result_OutOfRank:
        ShowNotice(Localize::GetText("Text_NorRankin"), NoticeType::Message);
        co_await ShowResult(nullptr, finalScore);
        break;
      default:
        _state = State::Finished;
        break;
    }
  }
}

// A run started straight in the play scene skips the top menu and its log-in; a registered player
// logs in here so that the score can be sent.
Sequence ChallengeResult::LogInIfNeeded() {
  SUniqueGameController* game = SUniqueGameController::Instance();
  if (!game || _client->CurrentUser() || _userName == SaveData::kDefaultUserName) co_return;
  RankingAccount account(*_client, game->Save().Store(), OnlineService::Instance().Settings().registerPass);
  ChallengeLogin login(account);
  co_await login.Run(_userName);
}

Sequence ChallengeResult::NetWorkError() {
  ShowNotice(Localize::GetText("Text_NetWorkError"), NoticeType::Message);
  co_await WaitRealSeconds{_noticeSeconds};
  bool answered = false;
  bool yes = false;
  ShowNotice(Localize::GetText("Text_ReconnectServer"), NoticeType::YNButton);
  _onYesButton = [&] { answered = yes = true; };
  _onNoButton = [&] { answered = true; };
  co_await WaitUntil([&] { return answered; });
  if (yes) {
    _state = State::ConnectingServer;
    co_await NextFrame{};
    co_return;
  }
  answered = yes = false;
  ShowNotice(Localize::GetText("Text_ConfirmDisconnect"), NoticeType::YNButton);
  co_await WaitUntil([&] { return answered; });
  _onYesButton = nullptr;
  _onNoButton = nullptr;
  if (yes) {
    ShowNotice(Localize::GetText("Text_CancelRegister"), NoticeType::Message);
    co_await WaitRealSeconds{_noticeSeconds};
    HideNotice();
    _state = State::Finished;
  } else {
    HideNotice();
    _state = State::ConnectingServer;
    co_await NextFrame{};
  }
}

Sequence ChallengeResult::ShowResult(const rw::ChallengeScoreProcess::Ranks* ranks, int finalScore) {
  co_await WaitRealSeconds{_noticeSeconds};
  HideNotice();
  ShowBoard(ranks, finalScore);
  _pressedNextButtonOnRanking = false;
  co_await WaitUntil([this] { return _pressedNextButtonOnRanking; });
  HideBoard();
  _state = State::Finished;
}

// The day list of the board (the ranking board component takes the three lists once it is in
// the play scene); the new record is marked where it was inserted.
void ChallengeResult::ShowBoard(const rw::ChallengeScoreProcess::Ranks* ranks, int finalScore) {
  if (_boardGroup) _boardGroup->SetVisible(true, true, true);
  if (!_boardRows || !_serverData || !_serverData->DaylyRanking()) return;
  std::vector<Score> day(_serverData->DaylyRanking()->begin(), _serverData->DaylyRanking()->end());
  int highlight = -1;
  if (ranks) {
    day = rw::ChallengeScoreProcess::MergedList(*_serverData->DaylyRanking(),
                                            MakeRecord(_userName, finalScore, _serverData->Today().value_or("")));
    highlight = ranks->day.idx;
  }
  std::string text = Localize::GetText("TabToday") + "\n";
  int place = 0;
  for (size_t i = 0; i < day.size() && i < 10; ++i) {
    if (i == 0 || day[i].score != day[i - 1].score) place = static_cast<int>(i) + 1;
    const bool blank = day[i].score <= 0 && !day[i].name;
    const std::string line = blank ? std::to_string(i + 1) + ".  ---" : std::to_string(place) + ".  " + day[i].name.value_or("") +
                                                                              "   " + std::to_string(day[i].score);
    text += static_cast<int>(i) == highlight ? "<color=#ff5a6e>" + line + "</color>\n" : line + "\n";
  }
  _boardRows->SetText(text);
}

}  // namespace rw
