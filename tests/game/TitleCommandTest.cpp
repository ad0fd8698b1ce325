// The legacy command title: which commands show for a checkpoint and for the stored preference,
// the advert notice, and the reset leaving the save record alone.
#include "game/frontend/TitleCommandSelectUI.h"
#include "game/frontend/TitleScene.h"
#include "FrontendFixture.h"
#include "game/GameSetup.h"
#include "ui/UiButton.h"
#include "ui/UiCanvasGroup.h"

namespace rw {
namespace {

class TitleCommandTest : public test::FrontendFixture {
 protected:
  TitleScene& Build() {
    // The batch lives until the return, so the objects are created and their fields wired inside
    // it.
    World::CreationBatch batch(world);
    SceneObject& root = world.CreateObject("Title");
    auto& commands = root.AddComponent<TitleCommandSelectUI>();
    commands._continueButtonGroup = &world.CreateObject("Continue", &root.GetTransform()).AddComponent<UiCanvasGroup>();
    commands._dateResetButtonGroup = &world.CreateObject("Reset", &root.GetTransform()).AddComponent<UiCanvasGroup>();
    auto& title = root.AddComponent<TitleScene>();
    title._commandUI = &commands;
    title._cmUI = &world.CreateObject("CM", &root.GetTransform());
    return title;
  }
  float ContinueAlpha(TitleScene& t) { return t._commandUI->_continueButtonGroup->alpha; }
  float ResetAlpha(TitleScene& t) { return t._commandUI->_dateResetButtonGroup->alpha; }
};

TEST_F(TitleCommandTest, CommandsFollowTheCheckpointAndThePreference) {
  // Continue shows for a checkpoint other than 0 and reset for a stored preference. The notice
  // needs a checkpoint as well as the counter: with a counter of 3 it stays hidden at checkpoint 0
  // and appears at 4.
  struct Case {
    int respawn;
    bool preference;
    int continueCntr;
    float continueAlpha, resetAlpha;
    bool cm;
  } cases[] = {{0, false, 0, 0, 0, false}, {4, true, 0, 1, 1, false}, {0, true, 3, 0, 1, false},
               {4, true, 3, 1, 1, true}};
  // One title serves all the cases, so a refresh also has to hide what an earlier one showed, as
  // the third case does with Continue after the second.
  TitleScene& title = Build();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "respawn " << c.respawn << " pref " << c.preference << " cntr " << c.continueCntr);
    controller->_respawnStageIdx = c.respawn;
    controller->_continueCntr = c.continueCntr;
    if (c.preference)
      controller->Save().SetContinueStageIdx(c.respawn);
    else
      controller->Save().DeleteContinueStageIdx();
    title.RenewalTitleButton();
    EXPECT_EQ(ContinueAlpha(title), c.continueAlpha);
    EXPECT_EQ(ResetAlpha(title), c.resetAlpha);
    EXPECT_EQ(title._cmUI->ActiveSelf(), c.cm);
  }
}

TEST_F(TitleCommandTest, ResetClearsTheCheckpointOnly) {
  TitleScene& title = Build();
  controller->_respawnStageIdx = 5;
  controller->_currentSaveData->_openedStageIdx = 6;
  controller->Save().SetContinueStageIdx(5);
  title.DeleteSaveData();
  EXPECT_EQ(controller->_respawnStageIdx, 0);
  // The preference must be gone, not stored as 0, because its mere presence brings up the reset
  // button.
  EXPECT_FALSE(controller->Save().ContinueStageIdx().has_value());
  EXPECT_EQ(controller->_currentSaveData->_openedStageIdx, 6);
  // The test does not call RenewalTitleButton, so DeleteSaveData has to update the buttons itself.
  EXPECT_EQ(ContinueAlpha(title), 0);
  EXPECT_EQ(ResetAlpha(title), 0);
}

TEST_F(TitleCommandTest, ContinueNeedsTheOwedAdvertWatchedToTheEnd) {
  int loads = 0;
  // This loader refers to a local counter, so an empty one replaces it before the test returns.
  // The advert service is likewise set back to null while the local object still exists.
  World::RegisterScene("NextLevel", [&](World&) { ++loads; });
  test::ImmediateAdverts adverts;
  AdvertService::SetInstance(&adverts);
  // With a counter of 0 the game loads at once and the advert result plays no part. With 3 an
  // advert is owed: if none is ready nothing is shown or loaded, a skipped one is shown but loads
  // nothing, and one watched to the end loads the level.
  struct Case {
    int continueCntr;
    bool ready;
    AdvertService::ShowResult result;
    int shown, loads;
  } cases[] = {{0, false, AdvertService::ShowResult::Failed, 0, 1},  // no advert owed
               {3, false, AdvertService::ShowResult::Finished, 0, 0},
               {3, true, AdvertService::ShowResult::Skipped, 1, 0},
               {3, true, AdvertService::ShowResult::Finished, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cntr " << c.continueCntr << " ready " << c.ready);
    TitleScene& title = Build();  // a load replaces the scene
    loads = 0;
    adverts.shown = 0;
    adverts.ready = c.ready;
    adverts.result = c.result;
    controller->_respawnStageIdx = 4;
    controller->_continueCntr = c.continueCntr;
    title.RenewalTitleButton();
    title.StartContinueGame();
    // StartContinueGame may ask for a scene load; the step lets it happen before the loads are
    // counted.
    world.Step();
    EXPECT_EQ(adverts.shown, c.shown);
    EXPECT_EQ(loads, c.loads);
    if (c.loads) {
      // Continuing starts at the checkpoint and settles the debt, so the counter falls from 3 to 0
      // in the last case.
      EXPECT_EQ(controller->_playStageIdx, 4);
      EXPECT_EQ(controller->_continueCntr, 0);
    }
  }
  AdvertService::SetInstance(nullptr);
  World::RegisterScene("NextLevel", [](World&) {});
}

// The scene "Title" carries the commands: they follow the checkpoint, and a new game starts at the
// first stage through the next-level scene.
TEST_F(TitleCommandTest, TheTitleSceneCarriesTheCommandsAndANewGameStartsAtTheFirstStage) {
  GameSetup::RegisterScenes();
  controller->_respawnStageIdx = 4;
  // Starts away from 0, so that the final check proves the new game set the stage itself.
  controller->_playStageIdx = 4;
  controller->Save().SetContinueStageIdx(4);
  world.LoadSceneNow("Title");
  Frames(2);
  TitleScene* title = world.FindObjectOfType<TitleScene>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(ContinueAlpha(*title), 1);
  EXPECT_EQ(ResetAlpha(*title), 1);
  EXPECT_FALSE(title->_cmUI->ActiveSelf()) << "no video is due";
  Find<UiButton>("NewGameButton").Press();
  // The press requests the load, and these frames give it time to complete.
  Frames(2);
  EXPECT_EQ(world.ActiveSceneName(), "NextLevel");
  EXPECT_EQ(controller->_playStageIdx, 0);
}

}  // namespace
}  // namespace rw
