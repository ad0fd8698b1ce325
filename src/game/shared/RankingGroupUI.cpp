// The ranking board's widgets.
#include "game/shared/RankingGroupUI.h"

#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/shared/FrontendKit.h"
#include "game/controller/Localize.h"
#include "game/shared/LocalizedText.h"
#include "game/shared/RankingCellUI.h"
#include "ui/UiButton.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"
#include "ui/UiScrollList.h"
#include "ui/UiText.h"

namespace rw {
namespace {

// Builds the ranking board's widgets and keeps them matched to the state held by RankingBoard.
// Button presses go to the board and change no widget directly; ApplyLook, run once at creation
// and then in every late update, copies the board's look and rows onto the tabs, messages, texts
// and cells. What was last applied is remembered in _shownTexts and _shownRows, so unchanged texts
// and rows are not set again. The cells' blinking is driven separately, from OnUpdate.
constexpr int kSE_UI_SWITCH = 6;
constexpr int kSE_UI_PUSH = 7;

// The rows' list under the period row; without one (the player's own list) it starts higher.
constexpr Vec2 kListPosition{0, -250}, kListGrowth{-40, -540};
constexpr float kPeriodRowRoom = 200;

// Without a controller a default save stands in, static so that the returned reference stays
// valid. With a controller, its _currentSaveData is dereferenced directly and so must be set.
const SaveData& CurrentSave() {
  static const SaveData s_fresh;
  const SUniqueGameController* controller = SUniqueGameController::Instance();
  return controller ? *controller->_currentSaveData : s_fresh;
}

UiButton& KeyedButton(SceneObject& parent, const char* name, const char* key, Color color, UiRect::Anchor anchor,
                      Vec2 at, Vec2 size) {
  UiButton& button = FrontendKit::BigButton(parent, name, "", color, anchor, at, size);
  // The button is made with an empty caption; the key on this component is what gives it its
  // words.
  button.label->Object().AddComponent<LocalizedText>(key);
  // Caps the caption at 48 and leaves a smaller size as it is.
  button.label->size = std::min(button.label->size, 48.f);
  return button;
}

// The plate and whatever is attached to it sit under the returned group, so toggling that one
// group shows or hides the whole message.
UiCanvasGroup& MessageGroup(SceneObject& parent, const char* name, const char* key) {
  SceneObject& root = UiFactory::Group(parent, name, UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
  auto& group = root.AddComponent<UiCanvasGroup>();
  UiImage& plate = UiFactory::Panel(root, "Plate", Palette::kWhite, UiRect::Anchor::Center, {0, 60}, {820, 420});
  UiText& text = FrontendKit::KeyedText(plate.Object(), "Text", key, 52, Palette::kInk, UiRect::Anchor::Top, {0, -40},
                                        {740, 200});
  text.raycastTarget = false;
  return group;
}

// Decides whether a cell is set up again, so a field added to Row must be compared here too, or a
// change in it alone would never reach the screen.
bool SameRow(const RankingRows::Row& a, const RankingRows::Row& b) {
  return a.visible == b.visible && a.blank == b.blank && a.place == b.place && a.name == b.name &&
         a.score == b.score && a.date == b.date && a.bgType == b.bgType;
}

}  // namespace

RankingGroupUI::RankingGroupUI() {
  // The board is made in the constructor because the forwarding methods use it without a null
  // check. It gets a function rather than a save reference, so each call finds the save that is
  // current at that moment.
  _board = std::make_unique<RankingBoard>(*this, []() -> const SaveData& { return CurrentSave(); });
}
RankingGroupUI::~RankingGroupUI() = default;

RankingGroupUI& RankingGroupUI::Create(SceneObject& parent, Vec2 position, Vec2 size) {
  World::CreationBatch batch(parent.GetWorld());
  UiImage& card = UiFactory::Panel(parent, "RankingGroupUI", Palette::Alpha(Palette::kWhite, 0.85f),
                                   UiRect::Anchor::Center, position, size);
  card.raycastTarget = false;
  SceneObject& c = card.Object();
  // OnCreate looks for this group on the same object; without it, hiding the board would leave the
  // card itself on screen.
  c.AddComponent<UiCanvasGroup>();
  auto& ui = c.AddComponent<RankingGroupUI>();

  ui._rankingTitle = &UiFactory::Text(c, "RankingTitle", "", 62, Palette::kInk, UiRect::Anchor::Top, {0, -30},
                                      {size.x - 60, 110});
  ui._rankingTitle->raycastTarget = false;
  const char* tabKeys[] = {"TabMonthly", "TabWeekly", "TabToday", "TabPlayer"};
  // Both arrays and tabImages share one order, month, week, day, player, and ApplyLook compares
  // the same index with the number of the selected tab. Reordering one means reordering all of
  // them.
  void (RankingGroupUI::*tabHandlers[])() = {&RankingGroupUI::ShowMonthly, &RankingGroupUI::ShowWeekly,
                                             &RankingGroupUI::ShowDayly, &RankingGroupUI::ShowPlayer};
  // For a size.x of 900 each tab gets (900 - 80) / 4 = 205: the buttons are 193 wide and start at
  // 46, 251, 456 and 661, with 12 between neighbours.
  const float tabWidth = (size.x - 80) / 4;
  for (int i = 0; i < 4; ++i) {
    UiButton& tab = KeyedButton(c, tabKeys[i], tabKeys[i], ui._tabDeselectColor, UiRect::Anchor::TopLeft,
                                {40 + tabWidth * i + 6, -150}, {tabWidth - 12, 144});
    // The handler is copied into the listener because the array is gone once Create returns.
    tab.onClick.AddListener([&ui, handler = tabHandlers[i]] { (ui.*handler)(); });
    ui.tabImages[i] = tab.targetGraphic;
  }
  ui._rankingDuration = &UiFactory::Text(c, "RankingDuration", "", 40, Palette::kInkSoft, UiRect::Anchor::TopLeft,
                                         {50, -320}, {size.x - 420, 144});
  ui._rankingDuration->hAlign = Font::HAlign::Left;
  ui._rankingDuration->raycastTarget = false;
  ui._changeDurationButton = &KeyedButton(c, "ChangeDurationButton", "PrevPeriod", FrontendKit::kButtonColors[3],
                                          UiRect::Anchor::TopRight, {-40, -320}, {300, 144});
  ui._changeDurationButton->onClick.AddListener([&ui] { ui.ChangeRankingDuration(); });

  ui.list = &UiFactory::ScrollList(c, "Rows", UiRect::Anchor::Stretch, kListPosition, kListGrowth);
  // Every cell is created once, up front and hidden; later changes only refill cells and switch
  // them on or off.
  for (int i = 0; i < kRanjingMaxNums; ++i) ui._rankingCellUIs[i] = &RankingCellUI::Create(ui.list->content->Object(), i);

  ui._networkConnectingMessageGroup = &MessageGroup(c, "Connecting", "Text_ConnectingServer");
  UiCanvasGroup& error = MessageGroup(c, "NetworkError", "Text_RankingError");
  ui._networkErrorMessageGroup = &error;
  // The button is attached to the plate, found as the image under the error group, so it appears
  // and disappears with the error message.
  UiButton& reconnect = KeyedButton(error.Object().GetComponentInChildren<UiImage>()->Object(), "ReconnectButton",
                                    "Reconnect", FrontendKit::kButtonColors[0], UiRect::Anchor::Bottom, {0, 36},
                                    {460, 150});
  reconnect.onClick.AddListener([&ui] { ui.OnPressReConnectButton(); });
  return ui;
}

void RankingGroupUI::OnCreate() {
  _group = Object().GetComponent<UiCanvasGroup>();
  ToggleCanvasGroup(_networkConnectingMessageGroup, false);
  ToggleCanvasGroup(_networkErrorMessageGroup, false);
  if (_rankingDuration) _rankingDuration->Object().SetActive(false);
  // Hidden before ApplyLook runs, so the widgets start out matching a hidden board instead of
  // waiting for the first late update.
  _board->Hide();
  ApplyLook();
}

void RankingGroupUI::OnStart() {
  if (list) list->SetScrollPosition(0);
}

void RankingGroupUI::ToggleCanvasGroup(UiCanvasGroup* group, bool b) {
  if (group) group->SetVisible(b, b, b);
}

// The argument is the board's own answer to the press, so the board has already acted by now, and
// a press it did not count makes no sound.
void RankingGroupUI::Press(bool counted, int cue) {
  if (counted) _cueSource.Play(cue);
}

void RankingGroupUI::ShowMonthly() { Press(_board->ShowMonthly(), kSE_UI_SWITCH); }
void RankingGroupUI::ShowWeekly() { Press(_board->ShowWeekly(), kSE_UI_SWITCH); }
void RankingGroupUI::ShowDayly() { Press(_board->ShowDayly(), kSE_UI_SWITCH); }
void RankingGroupUI::ShowPlayer() { Press(_board->ShowPlayer(), kSE_UI_SWITCH); }
void RankingGroupUI::ChangeRankingDuration() { Press(_board->ChangeRankingDuration(), kSE_UI_SWITCH); }

void RankingGroupUI::OnPressReConnectButton() {
  // Unlike the tabs and the period switch, this cue plays on every press, whatever the board does
  // with it.
  _cueSource.Play(kSE_UI_PUSH);
  _board->OnPressReConnectButton();
}

void RankingGroupUI::OnUpdate() {
  for (RankingCellUI* cell : _rankingCellUIs)
    if (cell) cell->ManualUpdate();
}

// Runs after the frame's updates, so a change they make to the board is displayed in the same
// frame.
void RankingGroupUI::OnLateUpdate() { ApplyLook(); }

void RankingGroupUI::ApplyLook() {
  const RankingBoard::Look& look = _board->GetLook();
  ToggleCanvasGroup(_group, look.visible);
  // Both messages also depend on the board being visible, so neither can stay up by itself once
  // the board is hidden.
  ToggleCanvasGroup(_networkConnectingMessageGroup, look.visible && look.connectingMessage);
  ToggleCanvasGroup(_networkErrorMessageGroup, look.visible && look.errorMessage);
  for (int i = 0; i < 4; ++i) {
    // With no tab selected the comparison is false for all four, and each takes the deselected
    // colour.
    const bool selected = look.selectedTab && static_cast<int>(*look.selectedTab) == i;
    if (tabImages[i]) tabImages[i]->color = selected ? _tabSelectColor : _tabDeselectColor;
  }
  if (_rankingDuration) _rankingDuration->Object().SetActive(look.period);
  if (_changeDurationButton) _changeDurationButton->Object().SetActive(look.period);
  // Texts are looked up only when the language or what the board shows has changed.
  const Ranking r = _board->CurrentRanking();
  const bool previous = r == Ranking::PrevMonthly || r == Ranking::PrevWeekly || r == Ranking::PrevDayly;
  const int language = CurrentSave()._language;
  // Compared in place: building the texts to compare would allocate every frame.
  const bool same = _shownTexts && _shownTexts->language == language && _shownTexts->titleKey == look.titleKey &&
                    _shownTexts->periodText == look.periodText && _shownTexts->previousPeriod == previous;
  if (!same) {
    // Worked out before _shownTexts is overwritten on the next line. The first pass has nothing to
    // compare with and does not count as a language change.
    const bool languageChanged = _shownTexts && _shownTexts->language != language;
    _shownTexts = ShownTexts{language, look.titleKey, look.periodText, previous};
    // An empty key leaves the previous title in place.
    if (_rankingTitle && !look.titleKey.empty()) _rankingTitle->SetText(Localize::GetText(look.titleKey));
    if (_rankingDuration) _rankingDuration->SetText(look.periodText);
    LocalizedText* caption =
        _changeDurationButton ? _changeDurationButton->label->Object().GetComponent<LocalizedText>() : nullptr;
    // The caption names where the switch leads, not what is shown: while a previous period is on
    // display it offers the current one.
    const char* key = previous ? "CurrentPeriod" : "PrevPeriod";
    // A language change needs a renewal even when the key is the same, since the words behind it
    // differ.
    if (caption && (caption->Key() != key || languageChanged)) {
      caption->SetKey(key);
      caption->Renewal();
    }
  }
  if (list) {
    list->Object().SetActive(look.rows);
    if (UiRect* rect = list->Object().GetComponent<UiRect>()) {
      const float room = look.period ? 0 : kPeriodRowRoom;
      // Half the extra room goes into the position and all of it into the height, so only the top
      // edge moves. Without the period row, y goes from -250 to -150 and the height term from -540
      // to -340: the top rises by 200 and the bottom stays put.
      rect->anchoredPosition = {kListPosition.x, kListPosition.y + room / 2};
      rect->sizeDelta = {kListGrowth.x, kListGrowth.y + room};
    }
  }
  const std::span<const RankingRows::Row> rows = _board->Rows();
  int shown = 0;
  // Stays -1 unless a new-score row is set up in this pass, so the list jumps to it once and the
  // player can scroll freely afterwards.
  int newScoreRow = -1;  // set up afresh this frame
  for (int i = 0; i < kRanjingMaxNums && i < static_cast<int>(rows.size()); ++i) {
    RankingCellUI* cell = _rankingCellUIs[i];
    const RankingRows::Row& row = rows[i];
    if (!cell) continue;
    if (cell->Object().ActiveSelf() != row.visible) cell->Object().SetActive(row.visible);
    // A hidden row keeps its entry in _shownRows, so if it returns unchanged its cell is simply
    // switched on again.
    if (!row.visible) continue;
    ++shown;
    if (SameRow(_shownRows[i], row)) continue;  // a row set again would restart its blink
    _shownRows[i] = row;
    if (!row.blank && row.bgType == RankingRows::BGType::NewScore) newScoreRow = i;
    if (row.blank)
      cell->SetupAsBrank(row.place);
    else
      cell->Setup(row.place, row.name, row.score, row.date, row.bgType);
  }
  if (!list) return;
  // Only visible rows count towards the height: 10 of them give 150 * 10 + 20 = 1520.
  list->contentHeight = RankingCellUI::kRowHeight * shown + 20;
  // The score just submitted is scrolled into the middle of the view, so the player sees it.
  if (newScoreRow >= 0)
    if (const UiRect* viewport = list->Object().GetComponent<UiRect>()) {
      // The 10 is the offset of the first row in RankingCellUI::Create. For index 20 the middle is
      // 10 + 150 * 20.5 = 3085, and a view 900 high scrolls to 3085 - 450 = 2635.
      const float rowMiddle = 10 + RankingCellUI::kRowHeight * (static_cast<float>(newScoreRow) + 0.5f);
      list->SetScrollPosition(rowMiddle - viewport->CanvasRect().height / 2);
    }
}

}  // namespace rw
