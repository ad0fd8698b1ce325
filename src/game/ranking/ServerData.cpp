// The date request, the six period queries and how an answer becomes Score records.
#include "game/ranking/ServerData.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"

namespace rw {

namespace {
using Period = RankingTestObject::Period;
using Score = RankingTestObject::Score;

// Fetches the server's date and then the best scores of a period, turning backend objects into
// fixed arrays of records. The date has to come first, because PeriodQuery builds its filter from
// _today; GetRankingData fetches it when it has an owner to run the request on and gives up
// otherwise. Each request is a sequence that polls flags once a frame until the backend's answer
// sets them. Answers reach the client through a weak pointer to _alive, so one that arrives after
// the client's destruction changes nothing.
const char* const kFindSucceeded = "検索に成功しました。";
const char* const kFindFailed = "検索に失敗しました。エラーコード：";

// Outcome of one request, shared by its sequence and its answer, either of which may end first.
struct QueryState {
  bool done = false;
  bool failed = false;
};
}  // namespace

ServerData::ServerData(ParseClient& client) : _client(client) {}

void ServerData::LogFindFailure(int code) { Log::Info(kFindFailed + std::to_string(code)); }

void ServerData::StartGettingTodayDate(Component& owner, OnComplete onComplete) {
  // There is one callback slot, so a second request started before the first ends replaces its
  // callback. It is filled before the sequence starts, to be in place however soon the answer
  // comes.
  _onCompleteGettingToday = std::move(onComplete);
  owner.StartSequence(GettingTodayDate());
}

Sequence ServerData::GettingTodayDate() {
  _isErrorGettingToday = false;
  ParseQuery query(kDateClass);
  query.OrderByDescending("today").Limit(1);
  std::weak_ptr<ServerData*> alive = _alive;
  _client.FindAsync(query, [alive](const std::optional<BackendError>& error, std::vector<ParseObject>& objects) {
    if (const auto self = alive.lock()) (*self)->OnTodayAnswer(error, objects);
  });
  while (!_hasGetToday && !_isErrorGettingToday) co_await NextFrame{};
  if (_onCompleteGettingToday)
    _onCompleteGettingToday(*this, _isErrorGettingToday ? NetworkResult::Error : NetworkResult::Success);
}

void ServerData::OnTodayAnswer(const std::optional<BackendError>& error, const std::vector<ParseObject>& objects) {
  if (error) {
    LogFindFailure(error->code);
    _isErrorGettingToday = true;
    return;
  }
  // No date object, or one the date rules cannot read, is a failed request: the periods need it.
  const std::optional<std::string> today = objects.empty() ? std::nullopt : objects.front().GetString("today");
  // The text is parsed here only to test it. On failure _today keeps its earlier value, and the
  // error flag is what ends the wait in GettingTodayDate.
  if (!today || !RankingTestObject::ParseDate(*today)) {
    LogFindFailure(BackendError::kObjectNotFound);
    _isErrorGettingToday = true;
    return;
  }
  Log::Info(kFindSucceeded);
  _today = *today;
  _hasGetToday = true;
}

Sequence ServerData::AccessTodayDate(Component& owner) {
  // The flag is shared because the callback is kept by the client and may outlive this sequence's
  // frame. It is set on an error too, so callers must look at _today afterwards.
  auto done = std::make_shared<bool>(false);
  StartGettingTodayDate(owner, [done](ServerData&, NetworkResult) { *done = true; });
  while (!*done) co_await NextFrame{};
}

ParseQuery ServerData::PeriodQuery(Period period, const std::string& today) {
  ParseQuery query(kScoreClass);
  query.OrderByDescending("score").Limit(kRanjingMaxNums);
  const RankingTestObject::DateRange range = RankingTestObject::ToPeriod(period, RankingTestObject::ToDateTime(today));
  switch (period) {
    case Period::Today:
      query.WhereEqualTo("date", today);
      break;
    case Period::PreviousDay:
      query.WhereEqualTo("date", RankingTestObject::ToDateText(range.first, RankingTestObject::kDateFormat));
      break;
    default:
      // A half-open range: the first day counts and endExclusive does not. For a week shown as
      // 12/20-12/26 the filter is from 12/20 up to, but without, 12/27.
      query.WhereGreaterThanOrEqualTo("date", RankingTestObject::ToDateText(range.first, RankingTestObject::kDateFormat2))
          .WhereLessThan("date", RankingTestObject::ToDateText(range.endExclusive, RankingTestObject::kDateFormat2));
      break;
  }
  return query;
}

Sequence ServerData::GetRankingData(Period period, Component* owner) {
  if (!_today || _today->empty()) {
    // The previous-period getters pass no owner, so without a date they end here and leave their
    // array as it was.
    if (!owner) {
      Log::Warning("You must call StartGettingTodayDate() before.");
      co_return;
    }
    co_await AccessTodayDate(*owner);
    if (!_today || _today->empty()) co_return;
  }
  auto state = std::make_shared<QueryState>();
  std::weak_ptr<ServerData*> alive = _alive;
  _client.FindAsync(PeriodQuery(period, *_today), [alive, state, period](const std::optional<BackendError>& error,
                                                                        std::vector<ParseObject>& objects) {
    const auto self = alive.lock();
    if (!self) return;
    if (error) {
      LogFindFailure(error->code);
      state->failed = true;
      return;
    }
    Log::Info(kFindSucceeded);
    std::optional<Ranking>& ranking = (*self)->RankingOf(period);
    // The old list is dropped only once a good answer is in; an error leaves it standing. With 37
    // objects, slots 0 to 36 are filled and 37 to 99 stay default records.
    ranking.emplace();
    const size_t count = std::min(objects.size(), ranking->size());
    for (size_t i = 0; i < count; ++i) (*ranking)[i] = ToScoreDate(objects[i]);
    state->done = true;
  });
  while (!state->done && !state->failed) co_await NextFrame{};
}

// Leaves the six lists null, unlike the default-filled arrays they start as, until a query
// succeeds again. The date is kept.
void ServerData::ClearGotData() {
  for (Period period : {Period::ThisMonth, Period::ThisWeek, Period::Today, Period::PreviousMonth,
                        Period::PreviousWeek, Period::PreviousDay})
    RankingOf(period).reset();
}

std::optional<ServerData::Ranking>& ServerData::RankingOf(Period period) {
  switch (period) {
    case Period::ThisMonth: return _monthRanking;
    case Period::ThisWeek: return _weekRanking;
    case Period::PreviousMonth: return _prevMonthRanking;
    case Period::PreviousWeek: return _prevWeekRanking;
    case Period::PreviousDay: return _prevDayRanking;
    case Period::Today: break;
  }
  return _dayRanking;
}

Score ServerData::ToScoreDate(const ParseObject& object) {
  // A field of the wrong type leaves that part of the record empty rather than failing the list.
  Score record;
  record.name = object.GetString("name");
  const std::optional<long long> score = object.GetInteger("score");
  // The range is checked before narrowing: -1 or a number above the int maximum leaves the
  // record's default score.
  if (score && *score >= 0 && *score <= std::numeric_limits<int>::max()) record.score = static_cast<int>(*score);
  record.registerDate = object.GetString("date").value_or("");
  if (const auto parts = RankingTestObject::ParseDate(record.registerDate)) {
    record.year = parts->year;
    record.month = parts->month;
    record.day = parts->day;
    record.dayOfTheWeek = std::string(parts->dayOfTheWeek);
  }
  return record;
}

}  // namespace rw
