// The name dialog against the real ranking server: the register button off while empty, 11
// characters, control, format or undrawable characters, blank names and the "NO NAME" placeholder refused
// before sending, a forbidden or taken name told as taken with the saved name unchanged, the
// installation's own name given back after the save record lost it, a cancelled dialog followed by
// a registration, the keyboard's Done/Return registering as the button does, and the notices' texts.
#include <chrono>
#include <thread>

#include "backend/OnlineService.h"
#include "game/GameSetup.h"
#include "support/RealRankingServer.h"
#include "game/controller/Localize.h"
#include "game/frontend/NameInputUI.h"
#include "game/shared/NoticeMessageUI.h"
#include "FrontendFixture.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiFactory.h"
#include "ui/UiInput.h"
#include "ui/UiInputField.h"

namespace rw {
namespace {

class NameInputTest : public test::FrontendFixture {
 protected:
  void SetUp() override {
    FrontendFixture::SetUp();
    OnlineService::Instance().Configure(LaunchSettings::SaveFolder(), server.Url());
    SceneObject& canvas = UiFactory::Canvas(world, "Canvas").Object();
    World::CreationBatch batch(world);
    dialog = &NameInputUI::Create(canvas);
    notice = &NoticeMessageUI::Create(canvas);
  }
  void TearDown() override {
    OnlineService::Instance().Shutdown();
    FrontendFixture::TearDown();
  }
  // One frame as the loop runs it: answers first, then the dialog's poll.
  bool Frame() {
    OnlineService::Instance().DeliverFinished();
    world.Step();
    return dialog->ManualUpdate();
  }
  void FramesUntil(NameInputUI::State state) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (dialog->GetState() != state && std::chrono::steady_clock::now() < end) {
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(dialog->GetState(), state);
  }
  void OpenForm() {
    dialog->Show();
    Frame();
    ASSERT_EQ(dialog->GetState(), NameInputUI::State::FirstInformation);
    EXPECT_EQ(notice->ShownText(), Localize::GetText("Text_FirstChallengeMode"));
    notice->_okButton->Press();
    ASSERT_EQ(dialog->GetState(), NameInputUI::State::InputName);
  }
  void Send(const std::string& name) {
    dialog->_inputField->SetText(name);
    Frame();
    ASSERT_TRUE(dialog->_registerButton->interactable);
    dialog->_registerButton->Press();
  }

  test::RealRankingServer server;
  NameInputUI* dialog = nullptr;
  NoticeMessageUI* notice = nullptr;
};

TEST_F(NameInputTest, RefusalsAreToldAndLeaveTheSavedName) {
  OpenForm();
  Frame();
  EXPECT_FALSE(dialog->_registerButton->interactable);  // empty

  Send("ABCDEFGHIJK");
  EXPECT_EQ(dialog->GetState(), NameInputUI::State::Error_TooLong);
  EXPECT_EQ(notice->ShownText(), Localize::GetText("Text_NameRegisterdTooLong"));
  notice->_okButton->Press();
  EXPECT_EQ(dialog->GetState(), NameInputUI::State::InputName);

  Send("Glass");  // contains a forbidden word
  EXPECT_EQ(notice->ShownText(), Localize::GetText("Text_ConnectingServer"));
  FramesUntil(NameInputUI::State::Error_UsedName);
  EXPECT_EQ(notice->ShownText(), Localize::GetText("Text_NameRegisterdAlready"));
  EXPECT_EQ(controller->UserName(), SaveData::kDefaultUserName);
  notice->_okButton->Press();

  Send("Mika");
  FramesUntil(NameInputUI::State::Success);
  *controller->_currentSaveData = SaveData{};
  dialog->Show();
  Frame();
  notice->_okButton->Press();
  Send("MIKA");  // taken, in another case, by this installation's own account: given back as spelt
  FramesUntil(NameInputUI::State::Success);
  EXPECT_EQ(controller->UserName(), "Mika");
}

TEST_F(NameInputTest, BadCharactersAndThePlaceholderAreRefusedBeforeSending) {
  using namespace std::string_literals;
  struct Case {
    std::string name;
    NameInputUI::State state;
    const char* notice;
  };
  const Case cases[] = {
      {"Ali\nce", NameInputUI::State::Error_BadName, "Text_NameRegisterdBadChar"},
      {"Alice\0"s, NameInputUI::State::Error_BadName, "Text_NameRegisterdBadChar"},
      {"\xE2\x80\xAE" "ecilA", NameInputUI::State::Error_BadName, "Text_NameRegisterdBadChar"},  // U+202E
      {"\xE3\x80\x80\xE3\x80\x80", NameInputUI::State::Error_BadName, "Text_NameRegisterdBadChar"},  // U+3000
      {"   ", NameInputUI::State::Error_BadName, "Text_NameRegisterdBadChar"},
      {"\xF0\x9F\x8D\xA3\xF0\x9F\x98\x80" "ab", NameInputUI::State::Error_BadName, "Text_NameRegisterdUndrawableChar"},  // 🍣😀ab
      {SaveData::kDefaultUserName, NameInputUI::State::Error_UsedName, "Text_NameRegisterdAlready"},
  };
  OpenForm();
  for (const Case& c : cases) {
    Send(c.name);
    EXPECT_EQ(dialog->GetState(), c.state) << c.name;  // at once: nothing went to the server
    EXPECT_EQ(notice->ShownText(), Localize::GetText(c.notice)) << c.name;
    EXPECT_NE(Localize::GetText(c.notice), Localize::GetText("NoSuchKey"));  // the table has the text
    notice->_okButton->Press();
    EXPECT_EQ(dialog->GetState(), NameInputUI::State::InputName);
  }
  EXPECT_EQ(controller->UserName(), SaveData::kDefaultUserName);
  Send("Alice");  // the form still registers a good name afterwards
  FramesUntil(NameInputUI::State::Success);
  EXPECT_EQ(controller->UserName(), "Alice");
}

TEST_F(NameInputTest, CancelThenRegisterTenCharactersReportsRegistered) {
  OpenForm();
  dialog->_cancelButton->Press();
  EXPECT_TRUE(dialog->ManualUpdate());
  EXPECT_EQ(dialog->Result_(), NameInputUI::Result::Cancel);

  OpenForm();
  Send("ABCDEFGHIJ");
  FramesUntil(NameInputUI::State::Success);
  EXPECT_EQ(notice->ShownText(), Localize::GetText("Text_SuccessRegister"));
  notice->_okButton->Press();
  EXPECT_FALSE(Frame());  // Out, then End on the next poll
  EXPECT_TRUE(dialog->ManualUpdate());
  EXPECT_EQ(dialog->Result_(), NameInputUI::Result::Registered);
  EXPECT_EQ(controller->UserName(), "ABCDEFGHIJ");
  SaveSystem reread(LaunchSettings::SaveFolder());
  ASSERT_TRUE(reread.Load());
  EXPECT_EQ(reread.CurrentSaveData()._userName, "ABCDEFGHIJ");
}

// Return (the phone keyboard's Done) while the field is focused does what the register button does,
// and nothing where the button would not: an empty field, or an IME still composing.
TEST_F(NameInputTest, ReturnInTheFieldRegistersAsTheButtonDoes) {
  OpenForm();
  UiInput::SetFocus(dialog->_inputField);
  UiInput::OnSubmit();
  Frame();
  EXPECT_EQ(dialog->GetState(), NameInputUI::State::InputName);  // empty: nothing sent
  UiInput::OnTextInput("Mika");
  UiInput::OnTextEditing("か", 1);
  UiInput::OnSubmit();
  Frame();
  EXPECT_EQ(dialog->GetState(), NameInputUI::State::InputName);  // the IME's Return commits, no more
  UiInput::OnTextEditing("", 0);
  UiInput::OnSubmit();
  FramesUntil(NameInputUI::State::Success);
  EXPECT_EQ(notice->ShownText(), Localize::GetText("Text_SuccessRegister"));
  EXPECT_EQ(controller->UserName(), "Mika");
}

}  // namespace
}  // namespace rw
