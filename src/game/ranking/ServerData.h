// The ranking client of one owner (the play scene's level manager, the ranking scene): the server's
// date and the top 100 of the six ranking periods, fetched through the backend into fixed arrays.
// Its requests run as timed sequences on a component the owner lends; answers arrive on the main
// thread, and none reaches a client that has gone.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/ParseClient.h"
#include "engine/Component.h"
#include "engine/Sequence.h"
#include "game/controller/RankingTestObject.h"

namespace rw {

class ServerData {
 public:
  enum class NetworkResult { Success = 0, Error = 1 };

  static constexpr int kRanjingMaxNums = 100;
  using Ranking = std::array<RankingTestObject::Score, kRanjingMaxNums>;
  using OnComplete = std::function<void(ServerData&, NetworkResult)>;

  static constexpr const char* kScoreClass = "Score";
  static constexpr const char* kDateClass = "Date";

  explicit ServerData(ParseClient& client);
  ServerData(const ServerData&) = delete;
  ServerData& operator=(const ServerData&) = delete;

  void StartGettingTodayDate(Component& owner, OnComplete onComplete);
  Sequence AccessTodayDate(Component& owner);

  Sequence GetTodayRankingData(Component& owner) { return GetRankingData(RankingTestObject::Period::Today, &owner); }
  Sequence GetWeeklyRankingData(Component& owner) { return GetRankingData(RankingTestObject::Period::ThisWeek, &owner); }
  Sequence GetMonthlyRankingData(Component& owner) { return GetRankingData(RankingTestObject::Period::ThisMonth, &owner); }
  Sequence GetPrevTodayRankingData() { return GetRankingData(RankingTestObject::Period::PreviousDay, nullptr); }
  Sequence GetPrevWeeklyRankingData() { return GetRankingData(RankingTestObject::Period::PreviousWeek, nullptr); }
  Sequence GetPrevMonthlyRankingData() { return GetRankingData(RankingTestObject::Period::PreviousMonth, nullptr); }

  void ClearGotData();
  static RankingTestObject::Score ToScoreDate(const ParseObject& object);

  const std::optional<Ranking>& MonthlyRanking() const { return _monthRanking; }
  const std::optional<Ranking>& WeeklyRanking() const { return _weekRanking; }
  const std::optional<Ranking>& DaylyRanking() const { return _dayRanking; }
  const std::optional<Ranking>& PrevMonthlyRanking() const { return _prevMonthRanking; }
  const std::optional<Ranking>& PrevWeeklyRanking() const { return _prevWeekRanking; }
  const std::optional<Ranking>& PrevDaylyRanking() const { return _prevDayRanking; }
  // The array a period's query fills (the board copies into it after a challenge).
  std::optional<Ranking>& RankingOf(RankingTestObject::Period period);
  const std::optional<std::string>& Today() const { return _today; }

  // The "date" filter of a period's query for a server date (a full or short date text).
  static ParseQuery PeriodQuery(RankingTestObject::Period period, const std::string& today);
  ParseClient& Client() { return _client; }

 private:
  Sequence GettingTodayDate();
  Sequence GetRankingData(RankingTestObject::Period period, Component* owner);
  void OnTodayAnswer(const std::optional<BackendError>& error, const std::vector<ParseObject>& objects);
  static void LogFindFailure(int code);

  ParseClient& _client;
  std::optional<Ranking> _monthRanking = Ranking{};
  std::optional<Ranking> _weekRanking = Ranking{};
  std::optional<Ranking> _dayRanking = Ranking{};
  std::optional<Ranking> _prevMonthRanking = Ranking{};
  std::optional<Ranking> _prevWeekRanking = Ranking{};
  std::optional<Ranking> _prevDayRanking = Ranking{};
  std::optional<std::string> _today;
  bool _hasGetToday = false;
  bool _isErrorGettingToday = false;
  OnComplete _onCompleteGettingToday;
  // Answers check this before touching the client: a scene change may end the owner first.
  std::shared_ptr<ServerData*> _alive = std::make_shared<ServerData*>(this);
};

}  // namespace rw
