// The ranking board's behaviour without its widgets: which list is shown, its state (waiting,
// connecting, error, shown), fetching a missing list through the owner's ServerData, the board's own
// copies of the lists, the tabs, the period switch and the rows. The board component owns one,
// forwards its buttons here and draws what Look() and Rows() say.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "engine/Component.h"
#include "engine/Sequence.h"
#include "game/controller/SaveData.h"
#include "game/ranking/RankingRows.h"
#include "game/ranking/ServerData.h"

namespace rw {

class RankingBoard {
 public:
  using Ranking = RankingRows::Kind;
  enum class RankingState { Wait = 0, Connecting = 1, Error = 2, Show = 3 };
  enum class Tab { Month, Week, Day, Player };

  // What the widgets show.
  struct Look {
    bool visible = false;
    bool connectingMessage = false;
    bool errorMessage = false;
    bool rows = true;
    bool period = false;  // the period text and its switch
    std::optional<Tab> selectedTab;
    std::string titleKey;
    std::string periodText;
  };

  // The owner is the board component (its sequences run the fetches); saveData gives the player's
  // name and own ten best.
  RankingBoard(Component& owner, std::function<const SaveData&()> saveData);
  RankingBoard(const RankingBoard&) = delete;
  RankingBoard& operator=(const RankingBoard&) = delete;

  void SetupAsSelfServerAccess(ServerData* server) { _serverData = server; }
  void Show(Ranking ranking);
  // After a challenge: the given lists become the client's and the board's own, then one is shown.
  void Show(Ranking ranking, std::span<const RankingTestObject::Score> monthRanking,
            std::span<const RankingTestObject::Score> weekRanking, std::span<const RankingTestObject::Score> dayRanking);
  void SetNewScoreIdx(int monthIdx, int weekIdx, int dayIdx);
  void ShowError();
  void Hide() { _look.visible = false; }

  // The buttons. Each returns false when ignored (a fetch is running), so the caller plays its cue
  // only for a press that counts.
  bool ShowMonthly() { return ShowTab(Ranking::Monthly); }
  bool ShowWeekly() { return ShowTab(Ranking::Weekly); }
  bool ShowDayly() { return ShowTab(Ranking::Dayly); }
  bool ShowPlayer();
  bool ChangeRankingDuration();
  void OnPressReConnectButton() { Show(_ranking); }

  RankingState State() const { return _state; }
  Ranking CurrentRanking() const { return _ranking; }
  bool IsUpdating() const { return _isUpdating; }
  const Look& GetLook() const { return _look; }
  std::span<const RankingRows::Row> Rows() const { return _rows; }

 private:
  static Tab TabOf(Ranking ranking);
  bool ShowTab(Ranking ranking);
  void StartFetch(Ranking ranking);
  Sequence ShowImplAfterServerAccess(Ranking ranking, ServerData& server);
  void ShowImpl(Ranking ranking);
  ServerData::Ranking& OwnRanking(Ranking ranking);
  int NewScoreIdx(Ranking ranking) const;

  Component& _owner;
  std::function<const SaveData&()> _saveData;
  ServerData* _serverData = nullptr;
  ServerData::Ranking _monthRanking{}, _weekRanking{}, _dayRanking{};
  ServerData::Ranking _prevMonthRanking{}, _prevWeekRanking{}, _prevDayRanking{};
  std::array<RankingRows::Row, RankingRows::kRanjingMaxNums> _rows;
  bool _isUpdating = false;
  int _monthNewScoreIdx = -1, _weekNewScoreIdx = -1, _dayNewScoreIdx = -1;
  static constexpr int kPrivateNewScoreIdx = -1;
  Ranking _ranking = Ranking::Monthly;
  RankingState _state = RankingState::Wait;
  Look _look;
};

}  // namespace rw
