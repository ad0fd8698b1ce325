// The requests and the decision of the connecting step.
#include "game/ranking/ChallengeScoreSubmission.h"

#include "engine/Log.h"

namespace rw {

// Runs the connecting step as a coroutine that gives control back each frame until the network has
// answered. The server date comes first, then the day, week and month lists; the first failure
// ends the step before any score is sent. With the lists in hand, the ranks are worked out and
// decide whether a score object is saved. Callbacks write to small shared answers which the
// coroutine polls, and the outcome is left in _state.
ChallengeScoreSubmission::ChallengeScoreSubmission(ServerData& serverData, std::string userName, int finalScore)
    : _serverData(serverData), _userName(std::move(userName)), _finalScore(finalScore) {}

Sequence ChallengeScoreSubmission::ConnectingServer(Component& owner) {
  _state = State::ConnectingServer;
  struct Answer {
    bool answered = false;
    bool error = false;
  };
  // Shared with the callback, so a late answer still has somewhere to write after this sequence
  // has been dropped.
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
  // A list that is still absent after its request counts as a network failure.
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

  _ranks = ChallengeScoreProcess::CalcRanks(*_serverData.MonthlyRanking(), *_serverData.WeeklyRanking(),
                                            *_serverData.DaylyRanking(), _finalScore);
  if (!ChallengeScoreProcess::ShouldSubmit(_finalScore, _ranks)) {
    _state = State::Result_OutOfRank;
    co_return;
  }

  ParseObject score(ServerData::kScoreClass);
  score.Set("score", _finalScore);
  score.Set("name", _userName);
  score.Set("date", _serverData.Today().value_or(""));
  auto save = std::make_shared<Answer>();
  // This object may be gone when the save returns; the weak pointer then skips the count.
  std::weak_ptr<ChallengeScoreSubmission*> alive = _alive;
  _serverData.Client().SaveAsync(score, [save, alive](const std::optional<BackendError>& error) {
    save->answered = true;
    if (!error) {
      if (const auto self = alive.lock()) ++(*self)->_submittedCount;
      return;
    }
    Log::Info(error->message);
    save->error = true;
  });
  while (!save->answered) co_await NextFrame{};
  _state = save->error ? State::NetWorkError : State::Result_RankIn;
}

}  // namespace rw
