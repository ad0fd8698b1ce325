// The requests and the decision of the connecting step.
#include "game/ranking/ChallengeScoreSubmission.h"

#include "engine/Log.h"
#include "game/controller/RunEvents.h"

namespace rw {

// Runs one attempt to place a challenge score online, as a coroutine that suspends until each
// server answer is in. The server date comes first, then the day, week and month lists, and the
// ranks worked out from them decide whether anything is sent. A ranked score goes out as a Score
// object, preceded by the upload of its record when the run holds a ticket. Callbacks pass results
// back through shared flags and _failure, and _state holds how the attempt ended.
ChallengeScoreSubmission::ChallengeScoreSubmission(ServerData& serverData, std::string userName, int finalScore)
    : _serverData(serverData), _userName(std::move(userName)), _finalScore(finalScore) {}

Sequence ChallengeScoreSubmission::ConnectingServer(Component& owner) {
  _state = State::ConnectingServer;
  struct Answer {
    bool answered = false;
    bool error = false;
  };
  // The flags are shared with the callback by value, so an answer that comes after this coroutine
  // is gone still writes to live memory.
  auto date = std::make_shared<Answer>();
  _serverData.StartGettingTodayDate(owner, [date](ServerData&, ServerData::NetworkResult result) {
    date->answered = true;
    date->error = result == ServerData::NetworkResult::Error;
  });
  while (!date->answered) co_await NextFrame{};
  if (date->error) {
    _state = State::NetWorkError;
    co_return;
  }

  _serverData.ClearGotData();
  co_await _serverData.GetTodayRankingData(owner);
  // An empty optional after the wait counts as a failed fetch and ends the attempt.
  if (!_serverData.DaylyRanking()) {
    _state = State::NetWorkError;
    co_return;
  }
  co_await _serverData.GetWeeklyRankingData(owner);
  if (!_serverData.WeeklyRanking()) {
    _state = State::NetWorkError;
    co_return;
  }
  co_await _serverData.GetMonthlyRankingData(owner);
  if (!_serverData.MonthlyRanking()) {
    _state = State::NetWorkError;
    co_return;
  }

  // The dereferences rely on the three checks above. The lists go in as month, week, day, the
  // reverse of the fetch order.
  _ranks = ChallengeScoreProcess::CalcRanks(*_serverData.MonthlyRanking(), *_serverData.WeeklyRanking(),
                                            *_serverData.DaylyRanking(), _finalScore);
  if (!ChallengeScoreProcess::ShouldSubmit(_finalScore, _ranks)) {
    RunEvents::SpendRunTicket();  // it serves this run's score only
    _state = State::Result_OutOfRank;
    co_return;
  }

  ParseObject score(ServerData::kScoreClass);
  score.Set("score", _finalScore);
  score.Set("name", _userName);
  score.Set("date", _serverData.Today().value_or(""));
  // The network callbacks may outlive this object, so they reach it through this weak pointer and
  // skip it once it has expired.
  std::weak_ptr<ChallengeScoreSubmission*> alive = _alive;
  const auto fail = [alive](const BackendError& error) {
    Log::Info(error.message);
    if (const auto self = alive.lock()) (*self)->_failure = error;
  };
  // Refused() is asked after the save, so it must not see an error left by an earlier attempt.
  _failure.reset();
  // A run seeded by the server's ticket goes up with its record, which the server re-plays.
  const std::optional<RunEvents::Ticket> ticket = RunEvents::RunTicket();
  if (ticket) {
    const RunEvents::Recording& recording = RunEvents::CurrentRecording();
    std::string record = recording.finishedRecord ? recording.finishedRecord() : std::string();
    if (record.empty()) {
      Log::Warning("The run has no record to send; its score is sent without one");
    } else {
      auto upload = std::make_shared<Answer>();
      auto file = std::make_shared<nlohmann::json>();
      _serverData.Client().UploadFileAsync(
          kRecordFileName, std::move(record),
          [upload, file, fail](const std::optional<BackendError>& error, const nlohmann::json& stored) {
            upload->answered = true;
            upload->error = error.has_value();
            if (error) fail(*error);
            *file = stored;
          });
      while (!upload->answered) co_await NextFrame{};
      // The ticket is not spent here, so another attempt can upload the record again.
      if (upload->error) {
        _state = State::NetWorkError;
        co_return;
      }
      score.Set("run", *file);
      score.Set("ticket", ticket->id);
    }
  }

  auto save = std::make_shared<Answer>();
  _serverData.Client().SaveAsync(score, [save, alive, fail](const std::optional<BackendError>& error) {
    save->answered = true;
    if (!error) {
      // Counted in the callback, so a stored score counts even if the sequence has stopped
      // waiting, as long as this object exists.
      if (const auto self = alive.lock()) ++(*self)->_submittedCount;
      return;
    }
    fail(*error);
    save->error = true;
  });
  while (!save->answered) co_await NextFrame{};
  if (!save->error) {
    RunEvents::SpendRunTicket();
    _state = State::Result_RankIn;
  } else if (Refused()) {
    // Sending it again cannot help: the server re-played the run and said no, and its ticket is
    // spent. The score stays among the player's ten best.
    RunEvents::SpendRunTicket();
    _state = State::Result_NotSendScore;
  } else {
    // The ticket stays unspent, so the same run can be sent with it again.
    _state = State::NetWorkError;
  }
}

// Needs both the validation code and the prefix at position 0: "Run refused: x" matches, "Error:
// Run refused: x" does not.
bool ChallengeScoreSubmission::Refused() const {
  // Other refusals (a date the server no longer takes as today) may pass when sent again.
  return _failure && _failure->code == BackendError::kValidationError && _failure->message.rfind(kRunRefused, 0) == 0;
}

// Does not affect the state: a busy server still ends in NetWorkError, and the caller asks here to
// tell the two apart.
bool ChallengeScoreSubmission::Busy() const {
  return _failure && _failure->code == BackendError::kRequestLimitExceeded;
}

}  // namespace rw
