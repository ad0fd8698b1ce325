// Stage select: which worlds and stage badges progress opens, the labels, touches on the badges,
// starting a world, the one-time notice about the mode and the offer of one more continue.
#include <string>

#include "game/GameSetup.h"
#include "game/controller/Localize.h"
#include "game/frontend/OneWorldSelectUI.h"
#include "game/shared/SFadeCanvas.h"
#include "game/frontend/StageButtonUI.h"
#include "game/frontend/StageSelect.h"
#include "game/frontend/WorldSelectListUI.h"
#include "game/shared/LuckyAdsUI.h"
#include "game/shared/NoticeMessageUI.h"
#include "game/shared/PlayerContinueNumUI.h"
#include "game/level/TestLevel.h"
#include "game/scenes/StageSelectScene.h"
#include "FrontendFixture.h"
#include "ui/UiButton.h"
#include "ui/UiGraphic.h"
#include "ui/UiInput.h"
#include "ui/UiRect.h"
#include "ui/UiScrollList.h"
#include "ui/UiText.h"

namespace rw {
namespace {

// Progress, flags and switches that the screen reads while it is set up have to be in the
// controller before Build runs.
class StageSelectTest : public test::FrontendFixture {
 protected:
  // The reference points into the world, so a test that destroys the scene's objects has to call
  // Build again. Tests that count on the advert pass 100 to take chance out of it.
  StageSelect& Build(int luckyAdsProbability = 30) {
    StageSelectScene::Build(world);
    StageSelect& screen = *world.FindObjectOfType<StageSelect>();
    screen._luckyAdsProbability = luckyAdsProbability;  // before its first frame, where it draws
    Frames(2);
    return screen;
  }
};

// Open worlds and badges form an unbroken run from the first, so two counts describe the whole
// list. With 4 stages open, 3 * w + s < 4 holds for the three badges of world 0 and the first of
// world 1.
void ExpectOpen(const WorldSelectListUI& list, int worldsOpen, int stagesOpen) {
  for (int w = 0; w < WorldSelectListUI::kWorldNums; ++w) {
    EXPECT_EQ(list.Rows()[w]->IsWorldButtonActive(), w < worldsOpen) << "world " << w;
    for (int s = 0; s < 3; ++s)
      EXPECT_EQ(list.Rows()[w]->StageButtonUIs()[s]->IsButtonActive(), 3 * w + s < stagesOpen) << w << "-" << s;
  }
}

TEST_F(StageSelectTest, ProgressOpensWorldsAndStageBadges) {
  StageSelect& screen = Build();
  // Three stages make a world, and the next one opens when they are done: 4 opened gives 4 / 3 + 1
  // = 2 worlds, 26 gives 9, and 27 would give 10 but stops at the 9 there are.
  struct Case {
    int opened;
    int worldsOpen;  // worlds 0..n-1 can be started
    int stagesOpen;  // stage badges 0..n-1 are active
  } cases[] = {{0, 1, 0}, {3, 2, 3}, {4, 2, 4}, {26, 9, 26}, {27, 9, 27}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "opened " << c.opened);
    screen._worldSelectListUI->Init(c.opened, [](int, int) {});
    ExpectOpen(*screen._worldSelectListUI, c.worldsOpen, c.stagesOpen);
  }
}

TEST_F(StageSelectTest, EveryStageIsOpenWithTheDebugSwitch) {
  controller->_isAllStageOpen = true;
  StageSelect& screen = Build();
  // The switch is off again before the check, so the rows must have taken their state while the
  // screen was built.
  controller->_isAllStageOpen = false;
  ExpectOpen(*screen._worldSelectListUI, 9, 27);
}

TEST_F(StageSelectTest, RowsAndBadgesAreLabelledByWorldAndStage) {
  StageSelect& screen = Build();
  const OneWorldSelectUI& row = *screen._worldSelectListUI->Rows()[2];
  EXPECT_EQ(row._stageTitleText->Text(), "STAGE 3");
  // Labels count from one while World() and Stage() count from zero.
  EXPECT_EQ(row.StageButtonUIs()[1]->_text->Text(), "3-2");
  EXPECT_EQ(row.StageButtonUIs()[1]->World(), 2);
  EXPECT_EQ(row.StageButtonUIs()[1]->Stage(), 1);
  EXPECT_EQ(screen._playerContinueNumUI->ShownNum(), controller->_currentSaveData->_maxContinue);
}

TEST_F(StageSelectTest, TouchesOnABadgeGoToTheListSoTheyScroll) {
  controller->_currentSaveData->SetFlag(SaveData::Tutorial_StateSelect);  // no notice over the list
  StageSelect& screen = Build();
  screen._worldSelectListUI->Init(4, [](int, int) {});
  const StageButtonUI& badge = *screen._worldSelectListUI->Rows()[0]->StageButtonUIs()[0];
  ASSERT_TRUE(badge.IsButtonActive());
  UiGraphic* hit = UiInput::Raycast(badge.Object().GetComponent<UiRect>()->CanvasRect().Center());
  ASSERT_NE(hit, nullptr);
  // The pointer argument is never read; it lets the call name the component type T. The walk goes
  // from the touched object up to the root, so a component on a parent counts as well.
  auto under = [hit]<class T>(T*) {
    for (Transform* t = &hit->Object().GetTransform(); t; t = t->Parent())
      if (t->Object().GetComponent<T>()) return true;
    return false;
  };
  EXPECT_TRUE(under(static_cast<UiScrollList*>(nullptr)));
  EXPECT_FALSE(under(static_cast<StageButtonUI*>(nullptr)));
  // Nor do they look pressable: no button's drop shadow or shine is drawn.
  std::vector<const Transform*> parts = {&badge.Object().GetTransform()};
  int flattened = 0;
  // The vector grows while it is walked, which makes this a breadth-first pass over the badge and
  // its descendants. An index stays good where an iterator would break when push_back reallocates.
  for (size_t i = 0; i < parts.size(); ++i) {
    for (const Transform* child : parts[i]->Children()) parts.push_back(child);
    const std::string& name = parts[i]->Object().Name();
    if (name == "Shadow" || name == "Shine") {
      EXPECT_FALSE(parts[i]->Object().ActiveInHierarchy()) << name;
      ++flattened;
    }
  }
  // The count keeps the test from passing when no part bears either name.
  EXPECT_EQ(flattened, 2);
}

TEST_F(StageSelectTest, StartingAWorldSetsTheRunAndIsIgnoredWhileFading) {
  int nextLevelLoads = 0;
  World::RegisterScene("NextLevel", [&](World&) { ++nextLevelLoads; });
  controller->_currentSaveData->_openedStageIdx = 9;
  controller->_currentSaveData->_maxContinue = 5;
  controller->_startStageIdx = 0;
  // This flag and the mode start at the opposite of what is checked below, so a value left
  // untouched fails.
  controller->_hasSeenRetryLuckyAds = true;
  TestLevel::s_mode = TestLevel::Mode::Challenge;
  SFadeCanvas::Create(world);
  StageSelect& screen = Build();
  screen.OnClickStageButton(0, 0);  // during the entry fade: ignored
  EXPECT_EQ(controller->_playStageIdx, 0);
  Frames(60);
  ASSERT_FALSE(screen.IsFadePending());
  // World 2 begins at stage 2 * 3 = 6. The tap on world 3 right after it would give 9 if it were
  // taken.
  screen.OnClickStageButton(2, 1);
  screen.OnClickStageButton(3, 0);  // the fade-out has started: ignored
  Frames(65);
  EXPECT_EQ(controller->_playStageIdx, 6);  // the world's first stage, whatever badge
  EXPECT_EQ(controller->_currentContinue, 5);
  EXPECT_FALSE(controller->_hasSeenRetryLuckyAds);
  EXPECT_EQ(TestLevel::s_mode, TestLevel::Mode::Normal);
  EXPECT_EQ(nextLevelLoads, 1);
  // The scene table outlives the test, so the callback that refers to the local counter is
  // replaced before the counter goes out of scope.
  World::RegisterScene("NextLevel", [](World&) {});
}

TEST_F(StageSelectTest, ModeNoticeOnTheFirstVisitOnlyAndItsFlagIsSaved) {
  Build();
  NoticeMessageUI& notice = *world.FindObjectOfType<NoticeMessageUI>();
  EXPECT_TRUE(notice.IsShown());
  EXPECT_EQ(notice.GetType(), NoticeMessageUI::Type::OKButton);
  notice._okButton->Press();
  EXPECT_FALSE(notice.IsShown());
  EXPECT_TRUE(controller->_currentSaveData->HasFlag(SaveData::Tutorial_StateSelect));
  // A second SaveSystem reads the folder afresh, so the flag has to be on disk and not just in the
  // controller's save data.
  SaveSystem reread(LaunchSettings::SaveFolder());
  ASSERT_TRUE(reread.Load());
  EXPECT_TRUE(reread.CurrentSaveData().HasFlag(SaveData::Tutorial_StateSelect));
}

TEST_F(StageSelectTest, ContinueAdvertIsOfferedOnFlaggedVisitsBelowNineAndRewardsOnce) {
  test::ImmediateAdverts adverts;
  AdvertService::SetInstance(&adverts);
  controller->_currentSaveData->SetFlag(SaveData::Tutorial_StateSelect);
  // The first three cases fail one condition each: the visit flag, a maximum already at 9, an
  // advert that is not ready. The last meets all three with 8, and its reward brings the maximum
  // to 9.
  struct Case {
    bool canAds;
    int maxContinue;
    bool ready;
    bool offered;
  } cases[] = {{false, 2, true, false}, {true, 9, true, false}, {true, 8, false, false}, {true, 8, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "canAds " << c.canAds << " max " << c.maxContinue << " ready " << c.ready);
    controller->_currentSaveData->_maxContinue = c.maxContinue;
    adverts.ready = c.ready;
    StageSelect::s_canAds = c.canAds;
    StageSelect& screen = Build(100);
    LuckyAdsUI& offer = *world.FindObjectOfType<LuckyAdsUI>();
    EXPECT_FALSE(StageSelect::s_canAds);  // a visit spends its flag
    EXPECT_EQ(offer.IsShown(), c.offered);
    EXPECT_FALSE(world.FindObjectOfType<NoticeMessageUI>()->IsShown()) << "the offer has its own panel";
    if (c.offered) {
      EXPECT_EQ(offer.ShownMsg(), LuckyAdsUI::Msg::IncreasMaxRetryNums);
      EXPECT_EQ(offer._adsMsg->Text(), Localize::GetText("LuckyAdsMsg02"));
      offer._button->Press();
      EXPECT_EQ(adverts.shown, 1);
      EXPECT_FALSE(offer.IsShown()) << "a watched video takes the offer away";
      EXPECT_EQ(controller->_currentSaveData->_maxContinue, c.maxContinue + 1);
      EXPECT_EQ(screen._playerContinueNumUI->ShownNum(), c.maxContinue + 1);
    }
    for (const char* name : {"StageSelectCanvas", "StageSelectOverlays"}) world.FindObject(name)->Destroy();
    world.Step();
  }
  // The service was given a pointer to the local adverts object, so it is cleared before that
  // object dies.
  AdvertService::SetInstance(nullptr);
}

TEST_F(StageSelectTest, OnAFirstVisitTheContinueAdvertWaitsForTheModeNotice) {
  test::ImmediateAdverts adverts;
  adverts.ready = true;
  AdvertService::SetInstance(&adverts);
  // The offer's own conditions are met from the start; what holds it back is the mode notice,
  // whose flag is not yet in the save data.
  StageSelect::s_canAds = true;
  Build(100);
  NoticeMessageUI& notice = *world.FindObjectOfType<NoticeMessageUI>();
  LuckyAdsUI& offer = *world.FindObjectOfType<LuckyAdsUI>();
  EXPECT_TRUE(notice.IsShown());
  EXPECT_FALSE(offer.IsShown()) << "one panel at a time";
  notice._okButton->Press();
  Frames(2);
  EXPECT_TRUE(offer.IsShown());
  AdvertService::SetInstance(nullptr);
}

}  // namespace
}  // namespace rw
