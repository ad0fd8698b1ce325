// The ranking board's widgets over its behaviour (RankingBoard): the list title, four tabs, the
// period text and switch, the connecting and error messages, and 100 rows in a scrolling list.
// The buttons go to the board; every frame the widgets show what the board says.
#pragma once

#include <array>
#include <memory>
#include <span>

#include "audio/CuePlayer.h"
#include "engine/Component.h"
#include "engine/Vector.h"
#include "game/ranking/RankingBoard.h"

namespace rw {

class RankingCellUI;
class SceneObject;
class ServerData;
class UiButton;
class UiCanvasGroup;
class UiImage;
class UiScrollList;
class UiText;

class RankingGroupUI : public Component {
 public:
  using Ranking = RankingBoard::Ranking;
  using RankingState = RankingBoard::RankingState;
  static constexpr int kRanjingMaxNums = RankingRows::kRanjingMaxNums;

  // Builds the board under a parent, in a box of the given size centred at position.
  static RankingGroupUI& Create(SceneObject& parent, Vec2 position, Vec2 size);

  RankingGroupUI();
  ~RankingGroupUI() override;

  void SetupAsSelfServerAccess(ServerData* server) { _board->SetupAsSelfServerAccess(server); }
  void Show(Ranking ranking) { _board->Show(ranking); }
  void Show(Ranking ranking, std::span<const RankingTestObject::Score> month,
            std::span<const RankingTestObject::Score> week, std::span<const RankingTestObject::Score> day) {
    _board->Show(ranking, month, week, day);
  }
  void SetNewScoreIdx(int monthIdx, int weekIdx, int dayIdx) { _board->SetNewScoreIdx(monthIdx, weekIdx, dayIdx); }
  void ShowError() { _board->ShowError(); }
  void Hide() { _board->Hide(); }
  void ShowMonthly();
  void ShowWeekly();
  void ShowDayly();
  void ShowPlayer();
  void ChangeRankingDuration();
  void OnPressReConnectButton();

  RankingState State() const { return _board->State(); }
  Ranking CurrentRanking() const { return _board->CurrentRanking(); }
  const RankingBoard& Board() const { return *_board; }
  RankingCellUI& Cell(int i) const { return *_rankingCellUIs[i]; }

  // Scene data.
  UiScrollList* list = nullptr;
  UiText* _rankingTitle = nullptr;
  UiText* _rankingDuration = nullptr;
  UiButton* _changeDurationButton = nullptr;
  std::array<UiImage*, 4> tabImages{};  // month, week, day, player
  Color _tabSelectColor = Color::Hex(0x35b8f2);
  Color _tabDeselectColor = Color::Hex(0xb9c6da);
  UiCanvasGroup* _networkConnectingMessageGroup = nullptr;
  UiCanvasGroup* _networkErrorMessageGroup = nullptr;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

 private:
  void Press(bool counted, int cue);
  void ApplyLook();
  static void ToggleCanvasGroup(UiCanvasGroup* group, bool b);

  CuePlayer _cueSource;
  std::unique_ptr<RankingBoard> _board;
  UiCanvasGroup* _group = nullptr;
  std::array<RankingCellUI*, kRanjingMaxNums> _rankingCellUIs{};
  std::array<RankingRows::Row, kRanjingMaxNums> _shownRows{};  // what each cell was last set up with
};

}  // namespace rw
