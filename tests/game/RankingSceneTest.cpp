// The ranking board's widgets: rows follow the board (shared places, blank rows up to 10, the
// player's own records coloured, the new score blinking), the tabs' colours, and the scene's leave
// button appearing once the board shows something, against the embedded server.
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "backend/OnlineService.h"
#include "game/GameSetup.h"
#include "game/controller/Localize.h"
#include "game/shared/RankingCellUI.h"
#include "game/shared/RankingGroupUI.h"
#include "game/frontend/RankingScene.h"
#include "game/scenes/RankingSceneBuilder.h"
#include "render/Font.h"
#include "FrontendFixture.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiRect.h"
#include "ui/UiScrollList.h"
#include "ui/UiText.h"

namespace rw {
namespace {

using Score = RankingTestObject::Score;
// The weekday follows a space in a record's date; the row's date label shows only the part before
// it, here 26/12/23.
constexpr const char* kToday = "26/12/23 Wed";

class RankingSceneTest : public test::FrontendFixture {
 protected:
  // Makes a bare board on its own canvas, without the scene, so the test itself decides which list
  // is shown. One frame passes before the caller gets the board.
  RankingGroupUI& Board() {
    SceneObject& canvas = UiFactory::Canvas(world, "Canvas").Object();
    RankingGroupUI& board = RankingGroupUI::Create(canvas, {0, 0}, {1000, 1400});
    Frames(1);
    return board;
  }
  // A missing label reads as an empty string, so a comparison with real text fails instead of
  // dereferencing null.
  static std::string Text(UiText* t) { return t ? t->Text() : ""; }
};

TEST_F(RankingSceneTest, RowsShowPlacesBlanksAndThePlayersOwnRecords) {
  controller->_currentSaveData->_userName = "Mika";
  auto& scores = controller->_currentSaveData->_privateScores;
  // The two scores of 300 share place 2, and the record after them takes place 4, not 3: a place
  // is one more than the number of better scores.
  scores[0] = Score("Mika", 500, kToday);
  scores[1] = Score("Mika", 300, kToday);
  scores[2] = Score("Mika", 300, kToday);
  scores[3] = Score("Mika", 100, kToday);
  RankingGroupUI& board = Board();
  board.ShowPlayer();
  Frames(1);
  struct Row {
    const char* rank;
    const char* name;
    const char* score;
  } expected[] = {{"1", "Mika", "500"}, {"2", "Mika", "300"}, {"2", "Mika", "300"}, {"4", "Mika", "100"},
                  {"5", "---", "---"},  {"10", "---", "---"}};
  // Samples the four records, the first blank row and the last one. The place is the index plus
  // one for blank rows, so index 9 reads "10".
  const int rowOf[] = {0, 1, 2, 3, 4, 9};
  for (int k = 0; k < 6; ++k) {
    RankingCellUI& cell = board.Cell(rowOf[k]);
    SCOPED_TRACE(testing::Message() << "row " << rowOf[k]);
    EXPECT_TRUE(cell.Object().ActiveSelf());
    EXPECT_EQ(Text(cell._rank), expected[k].rank);
    EXPECT_EQ(Text(cell._name), expected[k].name);
    EXPECT_EQ(Text(cell._score), expected[k].score);
  }
  EXPECT_EQ(board.Cell(0).GetBGType(), RankingCellUI::BGType::YourScore);
  EXPECT_EQ(board.Cell(0).BackgroundColor(), board.Cell(0)._yourScoreColor);
  EXPECT_EQ(Text(board.Cell(0)._date), "DATE\n26/12/23");
  // Four records are padded to ten rows, so the eleventh stays hidden.
  EXPECT_FALSE(board.Cell(10).Object().ActiveSelf());
  // Tab 3 belongs to the player's own list, which ShowPlayer selected; tab 0 stands for the tabs
  // that are not selected.
  EXPECT_EQ(board.tabImages[3]->color, board._tabSelectColor);
  EXPECT_EQ(board.tabImages[0]->color, board._tabDeselectColor);
  EXPECT_FALSE(board._changeDurationButton->Object().ActiveSelf());  // no period for the own list
}

// The title is set when the list or the language changes, and stays put in between.
TEST_F(RankingSceneTest, TitleFollowsTheListAndTheLanguage) {
  RankingGroupUI& board = Board();
  board.ShowPlayer();
  Frames(1);
  const std::string japanese = Localize::GetText("MonthlyTop10");
  EXPECT_EQ(Text(board._rankingTitle), japanese);
  Frames(3);
  EXPECT_EQ(Text(board._rankingTitle), japanese);

  controller->_currentSaveData->_language = static_cast<int>(Localize::Language::English);
  Frames(1);
  EXPECT_EQ(Text(board._rankingTitle), Localize::GetText("MonthlyTop10"));
  EXPECT_NE(Text(board._rankingTitle), japanese);
}

TEST_F(RankingSceneTest, TheNewScoreBlinksTowardsTheHighlightColour) {
  RankingGroupUI& board = Board();
  std::vector<Score> day;
  // Scores fall from 1000 to 989 without ties. Twelve records also pass the ten-row minimum, so no
  // blank row may follow them.
  for (int i = 0; i < 12; ++i) day.emplace_back("p" + std::to_string(i), 1000 - i, kToday);
  // The third index goes with the day list, the third list given to Show; -1 marks no new score in
  // the other two. It is set before Show so the rows are filled with it known.
  board.SetNewScoreIdx(-1, -1, 3);
  board.Show(RankingGroupUI::Ranking::Dayly, {}, {}, day);
  Frames(1);
  EXPECT_EQ(board.Cell(3).GetBGType(), RankingCellUI::BGType::NewScore);
  EXPECT_TRUE(board.Cell(11).Object().ActiveSelf());  // 10 to 99 records: exactly the records
  EXPECT_FALSE(board.Cell(12).Object().ActiveSelf());
  std::vector<float> blues;
  // One channel sampled over 40 frames is enough to see the blink: a still colour would give equal
  // lowest and highest values.
  for (int i = 0; i < 40; ++i) {
    Frames(1);
    blues.push_back(board.Cell(3).BackgroundColor().b);
  }
  const auto [low, high] = std::minmax_element(blues.begin(), blues.end());
  EXPECT_GT(*high - *low, 0.1f);
  EXPECT_EQ(board.Cell(2).BackgroundColor(), board.Cell(4).BackgroundColor());  // others hold still
}

TEST_F(RankingSceneTest, LongNamesShrinkToTheirColumnAndTheNewScoreIsScrolledIntoView) {
  RankingGroupUI& board = Board();
  std::vector<Score> day;
  day.emplace_back("ＷＷＷＷＷＷＷＷＷＷ", 999999999, kToday);  // the widest name the length rule lets through
  for (int i = 1; i < 40; ++i) day.emplace_back("p" + std::to_string(i), 1000 - i, kToday);
  // The game's face, so that names are measured as they are drawn.
  Font face;
  ASSERT_TRUE(face.Load());
  for (int row : {0, 1}) board.Cell(row)._name->font = &face;
  board.SetNewScoreIdx(-1, -1, 30);
  board.Show(RankingGroupUI::Ranking::Dayly, {}, {}, day);
  Frames(2);
  for (UiText* text : {board.Cell(0)._name, board.Cell(0)._score}) {
    EXPECT_LE(text->PreferredSize().x, text->GetRect()->sizeDelta.x + 0.5f) << text->Text();
  }
  EXPECT_LT(board.Cell(0)._name->size, board.Cell(1)._name->size);
  // The smaller face's line box hangs less far below the em, so the shrunk name moves down to keep
  // the row's middle line; a full-size name stays put.
  const auto drop = [&](int row) { return board.Cell(row)._name->GetRect()->anchoredPosition.y; };
  EXPECT_LT(drop(0), -1.f);
  EXPECT_EQ(drop(1), 0.f);
  const Rect view = board.list->Object().GetComponent<UiRect>()->CanvasRect();
  const Rect row = board.Cell(30).Object().GetComponent<UiRect>()->CanvasRect();
  EXPECT_GT(board.list->ScrollPosition(), 0);
  EXPECT_GE(row.y, view.y);
  EXPECT_LE(row.Top(), view.Top());
  // A row given a short name again takes its place back.
  day[0] = Score("Mika", 999999999, kToday);
  board.Show(RankingGroupUI::Ranking::Dayly, {}, {}, day);
  Frames(2);
  EXPECT_EQ(drop(0), 0.f);
  for (int row : {0, 1}) board.Cell(row)._name->font = nullptr;  // the face goes with this scope
}

TEST_F(RankingSceneTest, LeaveButtonAppearsOnceTheDayListIsShown) {
  OnlineService::Instance().Configure(LaunchSettings::SaveFolder());
  RankingSceneBuilder::Build(world);
  RankingScene& scene = *world.FindObjectOfType<RankingScene>();
  RankingGroupUI& board = *world.FindObjectOfType<RankingGroupUI>();
  Frames(1);
  SceneObject* leave = world.FindObject("NextButton");
  EXPECT_EQ(leave, nullptr);  // hidden while the board waits
  // The wait is bounded by wall-clock time, so a list that never arrives ends in the failed check
  // below instead of a hang. Each turn delivers finished requests, steps the world once and sleeps
  // briefly.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (board.State() != RankingGroupUI::RankingState::Show && std::chrono::steady_clock::now() < end) {
    OnlineService::Instance().DeliverFinished();
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(board.State(), RankingGroupUI::RankingState::Show);
  EXPECT_EQ(board.CurrentRanking(), RankingGroupUI::Ranking::Dayly);
  Frames(1);
  ASSERT_NE(world.FindObject("NextButton"), nullptr);
  EXPECT_EQ(scene._nextButtonText->Text(), Localize::GetText("Back"));
  EXPECT_EQ(Text(board._rankingTitle), Localize::GetText("TodayTop100"));
  // No scores were sent in this test, so the day list is empty and its first row is a blank one.
  EXPECT_EQ(Text(board.Cell(0)._name), "---");
  OnlineService::Instance().Shutdown();
}

}  // namespace
}  // namespace rw
