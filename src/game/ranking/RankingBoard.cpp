// The board's fetch sequence, its tabs and switch, and filling its rows.
#include "game/ranking/RankingBoard.h"

#include <algorithm>

#include "engine/Log.h"
#include "game/controller/Localize.h"

namespace rw {

namespace {
using Period = RankingTestObject::Period;

// Turns button presses and show requests into the look and the rows that the widgets draw. With a
// server object set, a request runs as a sequence that fetches the list only if the server does
// not hold it yet, copies it into the board's own array and then fills the rows; without one, the
// board's copies are shown at once. _isUpdating covers the time of a fetch and makes the tabs and
// the period switch ignore presses. _ranking remembers the list last shown or tried, which the
// switch and the reconnect button start from.
void CopyInto(std::span<const RankingTestObject::Score> from, ServerData::Ranking& to) {
  // Blanked first, so a list shorter than the array leaves no older scores behind; a longer one is
  // cut to the array's size.
  to = ServerData::Ranking{};
  std::copy_n(from.begin(), std::min(from.size(), to.size()), to.begin());
}
}  // namespace

RankingBoard::RankingBoard(Component& owner, std::function<const SaveData&()> saveData)
    : _owner(owner), _saveData(std::move(saveData)) {}

RankingBoard::Tab RankingBoard::TabOf(Ranking ranking) {
  switch (ranking) {
    case Ranking::Monthly:
    case Ranking::PrevMonthly: return Tab::Month;
    case Ranking::Weekly:
    case Ranking::PrevWeekly: return Tab::Week;
    case Ranking::Dayly:
    case Ranking::PrevDayly: return Tab::Day;
    case Ranking::Player: break;
  }
  return Tab::Player;
}

void RankingBoard::Show(Ranking ranking) {
  _look.visible = true;
  _look.selectedTab.reset();
  if (!_serverData) {
    ShowImpl(ranking);
    return;
  }
  StartFetch(ranking);
}

void RankingBoard::Show(Ranking ranking, std::span<const RankingTestObject::Score> monthRanking,
                        std::span<const RankingTestObject::Score> weekRanking,
                        std::span<const RankingTestObject::Score> dayRanking) {
  _look.visible = true;
  const std::pair<Period, std::span<const RankingTestObject::Score>> lists[] = {
      {Period::ThisMonth, monthRanking}, {Period::ThisWeek, weekRanking}, {Period::Today, dayRanking}};
  for (const auto& [period, list] : lists) {
    // Filling the server's lists too means that a later press on one of these tabs finds its list
    // present and sends no request.
    if (_serverData) CopyInto(list, _serverData->RankingOf(period).emplace());
  }
  CopyInto(monthRanking, _monthRanking);
  CopyInto(weekRanking, _weekRanking);
  CopyInto(dayRanking, _dayRanking);
  _look.selectedTab.reset();
  ShowImpl(ranking);
}

void RankingBoard::SetNewScoreIdx(int monthIdx, int weekIdx, int dayIdx) {
  _monthNewScoreIdx = monthIdx;
  _weekNewScoreIdx = weekIdx;
  _dayNewScoreIdx = dayIdx;
}

void RankingBoard::ShowError() {
  _look.visible = true;
  _look.selectedTab = Tab::Day;
  _look.errorMessage = true;
  _state = RankingState::Error;
  _look.titleKey = RankingRows::TitleKey(Ranking::Dayly);
  _look.rows = true;
  _look.connectingMessage = false;
}

bool RankingBoard::ShowTab(Ranking ranking) {
  if (_isUpdating) return false;
  if (_serverData) {
    StartFetch(ranking);
  } else {
    Log::Warning("UnExpected Process");
    ShowImpl(ranking);
  }
  return true;
}

bool RankingBoard::ShowPlayer() {
  if (_isUpdating) return false;
  Show(Ranking::Player);
  return true;
}

bool RankingBoard::ChangeRankingDuration() {
  if (_isUpdating) return false;
  // The player's own list has no other period, yet the press counts, so true is returned with
  // nothing changed.
  if (_ranking == Ranking::Player) return true;
  const Ranking target = RankingRows::OtherPeriod(_ranking);
  if (_serverData) {
    StartFetch(target);
  } else {
    Log::Warning("UnExpected Process");
    ShowImpl(target);
  }
  return true;
}

void RankingBoard::StartFetch(Ranking ranking) {
  // Set before the sequence starts, so a second press is refused however soon the sequence first
  // runs.
  _isUpdating = true;
  _owner.StartSequence(ShowImplAfterServerAccess(ranking, *_serverData));
}

Sequence RankingBoard::ShowImplAfterServerAccess(Ranking ranking, ServerData& server) {
  _state = RankingState::Connecting;
  _look.errorMessage = false;
  _look.connectingMessage = true;
  _look.rows = false;
  _look.selectedTab = TabOf(ranking);
  _look.titleKey = RankingRows::TitleKey(ranking);  // the list being fetched is named while it loads

  bool failed = false;
  if (ranking != Ranking::Player) {
    const Period period = RankingRows::PeriodOf(ranking);
    if (!server.RankingOf(period)) {
      switch (ranking) {
        case Ranking::Monthly: co_await server.GetMonthlyRankingData(_owner); break;
        case Ranking::Weekly: co_await server.GetWeeklyRankingData(_owner); break;
        case Ranking::Dayly: co_await server.GetTodayRankingData(_owner); break;
        case Ranking::PrevMonthly: co_await server.GetPrevMonthlyRankingData(); break;
        case Ranking::PrevWeekly: co_await server.GetPrevWeeklyRankingData(); break;
        case Ranking::PrevDayly: co_await server.GetPrevTodayRankingData(); break;
        case Ranking::Player: break;
      }
    }
    // Looked up again after a possible request: a list that is still absent means the fetch
    // failed.
    const std::optional<ServerData::Ranking>& fetched = server.RankingOf(period);
    failed = !fetched;
    // ShowImpl reads the board's own copy, so it has to be filled before that call.
    if (fetched) OwnRanking(ranking) = *fetched;
  }

  _look.connectingMessage = false;
  // Cleared ahead of the failure exit as well, or the tabs would stay dead after an error.
  _isUpdating = false;
  if (failed) {
    _look.errorMessage = true;
    _state = RankingState::Error;
    // Remembered although no rows are filled, so OnPressReConnectButton asks for this same list.
    _ranking = ranking;
    co_return;
  }
  _look.rows = true;
  _look.period = ranking != Ranking::Player;
  ShowImpl(ranking);
}

void RankingBoard::ShowImpl(Ranking ranking) {
  _ranking = ranking;
  _state = RankingState::Show;
  _look.errorMessage = false;
  _look.selectedTab = TabOf(ranking);
  _look.titleKey = RankingRows::TitleKey(ranking);
  const SaveData& save = _saveData();
  // The player's scores come straight from the save data; the other lists come from the board's
  // copies.
  const std::span<const RankingTestObject::Score> source =
      ranking == Ranking::Player ? std::span<const RankingTestObject::Score>(save._privateScores)
                                 : std::span<const RankingTestObject::Score>(OwnRanking(ranking));
  RankingRows::Fill(source, ranking, save._userName, NewScoreIdx(ranking), RankingRows::RowCount(ranking), _rows);
  if (ranking == Ranking::Player || !_serverData) return;
  const std::optional<std::string>& today = _serverData->Today();
  // Only the first eight characters of the server date are used to work out the period.
  if (today && !today->empty())
    _look.periodText = Localize::GetText("Text_Term") + RankingRows::ToRankingDuration(ranking, today->substr(0, 8));
}

// The player's list has no copy here. Callers test for Player first, so for that kind the day list
// merely gives the function something to return.
ServerData::Ranking& RankingBoard::OwnRanking(Ranking ranking) {
  switch (ranking) {
    case Ranking::Monthly: return _monthRanking;
    case Ranking::Weekly: return _weekRanking;
    case Ranking::PrevMonthly: return _prevMonthRanking;
    case Ranking::PrevWeekly: return _prevWeekRanking;
    case Ranking::PrevDayly: return _prevDayRanking;
    case Ranking::Dayly:
    case Ranking::Player: break;
  }
  return _dayRanking;
}

// The previous periods and the player's list give -1, which equals no row index in Fill, so no row
// there is marked as new.
int RankingBoard::NewScoreIdx(Ranking ranking) const {
  switch (ranking) {
    case Ranking::Monthly: return _monthNewScoreIdx;
    case Ranking::Weekly: return _weekNewScoreIdx;
    case Ranking::Dayly: return _dayNewScoreIdx;
    case Ranking::Player: return kPrivateNewScoreIdx;
    default: return -1;
  }
}

}  // namespace rw
