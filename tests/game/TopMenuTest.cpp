// The top menu: the first layout by where the player came from, presses ignored during the entry
// fade, the options layout saving on the way back, the name dialog's cancel, and the options panel.
#include "audio/SoundControl.h"
#include "game/GameSetup.h"
#include "game/shared/LocalizedText.h"
#include "game/frontend/OptionUI.h"
#include "game/shared/SFadeCanvas.h"
#include "game/frontend/TopMenu.h"
#include "game/frontend/TopMenuButtonGroupUI.h"
#include "game/frontend/TopMenuButtonUI.h"
#include "game/shared/NoticeMessageUI.h"
#include "game/scenes/TopMenuScene.h"
#include "FrontendFixture.h"
#include "ui/UiButton.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

namespace rw {
namespace {

class TopMenuTest : public test::FrontendFixture {
 protected:
  TopMenu& Build(TopMenu::FromScene from) {
    // s_from is static and outlives a menu, so it is set before each build, which chooses its
    // first layout by it.
    TopMenu::s_from = from;
    TopMenuScene::Build(world);
    return *world.FindObjectOfType<TopMenu>();
  }
  // Looked up on each call, so a test that rebuilds the menu does not keep a reference to a
  // destroyed group.
  TopMenuButtonGroupUI& Group() { return *world.FindObjectOfType<TopMenuButtonGroupUI>(); }
  // Entry fade (when there is a fade canvas) and the slide-in.
  void Settle() { Frames(90); }
  std::string Label(int i) { return Group().Buttons()[i]->_buttonText->Text(); }
};

TEST_F(TopMenuTest, ArrivalOpensTheLayoutAndTitleOfWhereThePlayerCameFrom) {
  // labels also gives the number of buttons in use: with two labels, the buttons from index 2 on
  // must be inactive.
  struct Case {
    TopMenu::FromScene from;
    TopMenuButtonGroupUI::Layout layout;
    const char* titleKey;
    std::vector<const char*> labels;
  } cases[] = {
      {TopMenu::FromScene::Title, TopMenuButtonGroupUI::Layout::Top, "TopMenu", {"PlayNormal", "PlayChallenge", "Option"}},
      {TopMenu::FromScene::ChallengeGame, TopMenuButtonGroupUI::Layout::Challenge, "ChallengeTitle",
       {"ChallengeStart", "Ranking"}},
      {TopMenu::FromScene::Ranking, TopMenuButtonGroupUI::Layout::Challenge, "ChallengeTitle",
       {"ChallengeStart", "Ranking"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << static_cast<int>(c.from));
    TopMenu& menu = Build(c.from);
    Settle();
    EXPECT_EQ(Group().GetLayout(), c.layout);
    EXPECT_EQ(menu._title->Text(), Localize::GetText(c.titleKey));
    for (size_t i = 0; i < Group().Buttons().size(); ++i) {
      const bool used = i < c.labels.size();
      EXPECT_EQ(Group().Buttons()[i]->Object().ActiveSelf(), used) << i;
      if (!used) continue;
      EXPECT_EQ(Label(static_cast<int>(i)), Localize::GetText(c.labels[i]));
      EXPECT_TRUE(Group().Buttons()[i]->Button().interactable);
    }
    EXPECT_EQ(Group().IsBackButtonShown(), c.layout == TopMenuButtonGroupUI::Layout::Challenge);
    // Both root objects have to go before the next pass, or the search by type could return the
    // old menu. The step after it lets the removal take effect.
    for (const char* name : {"TopMenuCanvas", "TopMenuOverlays"}) world.FindObject(name)->Destroy();
    world.Step();
  }
}

TEST_F(TopMenuTest, PressesDuringTheEntryFadeDoNothing) {
  int stageSelectLoads = 0;
  World::RegisterScene("StageSelect", [&](World&) { ++stageSelectLoads; });
  // Created before the menu, because without a fade canvas there is no entry fade to test.
  SFadeCanvas::Create(world);
  TopMenu& menu = Build(TopMenu::FromScene::Title);
  Frames(10);
  ASSERT_TRUE(menu.IsEntryFadeRunning());
  // The handlers are called directly, past the buttons and their interactable flag, so it is the
  // menu itself that must refuse.
  menu.OnClickStageMode();
  menu.OnClickSetting();
  EXPECT_EQ(menu._title->Text(), Localize::GetText("TopMenu"));
  Frames(150);
  // Still no load long after the fade has ended: the early press was dropped, not kept for later.
  EXPECT_EQ(stageSelectLoads, 0);
  ASSERT_FALSE(menu.IsEntryFadeRunning());
  Group().Buttons()[0]->Button().Press();  // stage mode: slides out, then fades out and loads
  Group().Buttons()[0]->Button().Press();  // made non-interactable by the first press
  Frames(120);
  EXPECT_EQ(stageSelectLoads, 1);
  World::RegisterScene("StageSelect", [](World&) {});
}

TEST_F(TopMenuTest, OptionsOpenWithTheSavedSettingsAndBackSavesThem) {
  // The saved values differ from each other and are set before the build, so a slider wired to the
  // wrong volume would show.
  controller->_currentSaveData->_seVolume = 0.25f;
  controller->_currentSaveData->_bgmVolume = 0.75f;
  ASSERT_TRUE(controller->Save().SetLeftHanded(true));  // screen shake stays at its default, on
  TopMenu& menu = Build(TopMenu::FromScene::Title);
  Settle();
  Group().Buttons()[2]->Button().Press();
  Frames(30);
  OptionUI& option = *world.FindObjectOfType<OptionUI>();
  EXPECT_EQ(Group().GetLayout(), TopMenuButtonGroupUI::Layout::Option);
  EXPECT_TRUE(option.IsShown());
  EXPECT_EQ(menu._title->Text(), Localize::GetText("Option"));
  EXPECT_FLOAT_EQ(option._seVolumeSlider->Value(), 0.25f);
  EXPECT_FLOAT_EQ(option._bgmVolumeSlider->Value(), 0.75f);
  EXPECT_TRUE(option.leftHandedToggle->IsOn());
  EXPECT_TRUE(option.screenShakeToggle->IsOn());
  option._seVolumeSlider->SetValue(0.5f);
  option._bgmVolumeSlider->SetValue(0);
  option.leftHandedToggle->SetIsOn(false);
  option.screenShakeToggle->SetIsOn(false);
  // Toggles and sliders differ here: the volumes reach the save data as soon as a slider moves,
  // the switches when the panel is left.
  EXPECT_TRUE(controller->Save().LeftHanded()) << "switches are kept when the panel is left";
  EXPECT_FLOAT_EQ(controller->_currentSaveData->_seVolume, 0.5f);
  EXPECT_FLOAT_EQ(controller->_currentSaveData->_bgmVolume, 0.f);
  // The logarithm of 0 has no finite value, so silence is given as a fixed -80 dB.
  EXPECT_FLOAT_EQ(SoundControl::VolumeToDecibel(0), -80.f);

  Group().OnClickBackButton();
  Frames(30);
  EXPECT_FALSE(option.IsShown());
  EXPECT_EQ(Group().GetLayout(), TopMenuButtonGroupUI::Layout::Top);
  EXPECT_EQ(menu._title->Text(), Localize::GetText("TopMenu"));
  // A second save system reads the same folder, which proves the settings reached the disk and not
  // just the controller's memory.
  SaveSystem reread(LaunchSettings::SaveFolder());
  ASSERT_TRUE(reread.Load());
  EXPECT_FLOAT_EQ(reread.CurrentSaveData()._seVolume, 0.5f);
  EXPECT_FLOAT_EQ(reread.CurrentSaveData()._bgmVolume, 0.f);
  EXPECT_FALSE(reread.LeftHanded());
  EXPECT_FALSE(reread.ScreenShake());
}

TEST_F(TopMenuTest, DeletingAsksFirstAndOnlyYesDeletesKeepingTheName) {
  Build(TopMenu::FromScene::Title);
  Settle();
  OptionUI& option = *world.FindObjectOfType<OptionUI>();
  NoticeMessageUI& notice = *world.FindObjectOfType<NoticeMessageUI>();
  controller->_currentSaveData->_openedStageIdx = 7;
  controller->_currentSaveData->_userName = "Mika";
  option._deleteSaveDataButton->Press();
  EXPECT_EQ(notice.GetType(), NoticeMessageUI::Type::YNButton);
  EXPECT_EQ(notice.ShownText(), Localize::GetText("Text_DeleteData"));
  // No must close the notice and leave stage 7 in place. The button is then pressed again, because
  // the answer to the first question does not carry over to the second.
  notice._noButton->Press();
  EXPECT_FALSE(notice.IsShown());
  EXPECT_EQ(controller->_currentSaveData->_openedStageIdx, 7);
  option._deleteSaveDataButton->Press();
  notice._yesButton->Press();
  EXPECT_FALSE(notice.IsShown());
  EXPECT_EQ(controller->_currentSaveData->_openedStageIdx, 0);
  // Deleting resets the progress to 0 but leaves the registered name.
  EXPECT_EQ(controller->_currentSaveData->_userName, "Mika");
}

TEST_F(TopMenuTest, CreditsOpenedTwiceKeepOneCloseListener) {
  Build(TopMenu::FromScene::Title);
  Settle();
  OptionUI& option = *world.FindObjectOfType<OptionUI>();
  option.OnClickCredit();
  option.OnClickCredit();
  // Each opening attaches a close handler, so the one from the previous opening has to be removed
  // or the close would run twice.
  EXPECT_EQ(option._closeCredit->onClick.ListenerCount(), 1u);
  EXPECT_TRUE(option.IsCreditShown());
  option._closeCredit->Press();
  Frames(1);
  EXPECT_FALSE(option.IsCreditShown());
}

TEST_F(TopMenuTest, LanguageChangeRelabelsTheScreenAtOnceAndIsSaved) {
  TopMenu& menu = Build(TopMenu::FromScene::Title);
  Settle();
  // Checks a label that is not visible at the moment, since a later layout would otherwise show it
  // in the old language.
  UiText& back = *Group()._backButton->GetComponent<UiButton>()->label;  // hidden on the top layout
  // Copied, because the label's own text changes with the language.
  const std::string japaneseBack = back.Text();
  world.FindObject("EnglishButton")->GetComponent<UiButton>()->Press();
  EXPECT_EQ(controller->_currentSaveData->_language, 1);
  // Needed beside the next check, which would also pass if neither the label nor the lookup had
  // changed language.
  EXPECT_NE(back.Text(), japaneseBack);
  EXPECT_EQ(back.Text(), Localize::GetText("Back"));
  // The title is expected to read "Option" although the button was pressed from the top layout.
  EXPECT_EQ(menu._title->Text(), Localize::GetText("Option"));
  // The back button was not used, so the language has to be written by the press itself.
  SaveSystem reread(LaunchSettings::SaveFolder());
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.CurrentSaveData()._language, 1);
}

TEST_F(TopMenuTest, DefaultNameOpensTheNameDialogAndCancelReturnsToTheTopLayout) {
  Build(TopMenu::FromScene::Title);
  Settle();
  // The name is still the default one, so the challenge button leads to a notice first; its OK
  // button then opens the name dialog.
  Group().Buttons()[1]->Button().Press();
  Frames(30);
  NoticeMessageUI& notice = *world.FindObjectOfType<NoticeMessageUI>();
  EXPECT_EQ(notice.ShownText(), Localize::GetText("Text_FirstChallengeMode"));
  notice._okButton->Press();
  Frames(2);
  world.FindObject("CancelButton")->GetComponent<UiButton>()->Press();
  Frames(30);
  EXPECT_EQ(Group().GetLayout(), TopMenuButtonGroupUI::Layout::Top);
  // Opening the dialog had slid the buttons out, so cancelling has to bring them back as well as
  // restore the layout.
  EXPECT_TRUE(Group().Buttons()[0]->Object().ActiveSelf());
}

TEST_F(TopMenuTest, RegisteredNameGoesStraightToTheChallengeLayout) {
  // Set before the build, so the menu finds a registered name and skips the notice and the dialog.
  controller->_currentSaveData->_userName = "Mika";
  TopMenu& menu = Build(TopMenu::FromScene::Title);
  Settle();
  Group().Buttons()[1]->Button().Press();
  // Checked with no frame in between: the press has to lock all the top buttons at once, not when
  // the slide starts to show.
  for (int i = 0; i < TopMenuButtonGroupUI::kTopButtonNums; ++i)
    EXPECT_FALSE(Group().Buttons()[i]->Button().interactable) << "a second tap would slide out again";
  Frames(30);
  EXPECT_EQ(Group().GetLayout(), TopMenuButtonGroupUI::Layout::Challenge);
  EXPECT_EQ(menu._title->Text(), Localize::GetText("ChallengeTitle"));
  Group().OnClickBackButton();
  Frames(30);
  EXPECT_EQ(Group().GetLayout(), TopMenuButtonGroupUI::Layout::Top);
  EXPECT_EQ(menu._title->Text(), Localize::GetText("TopMenu"));
}

}  // namespace
}  // namespace rw
