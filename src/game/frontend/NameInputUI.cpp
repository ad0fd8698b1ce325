// The name dialog.
#include "game/frontend/NameInputUI.h"

#include <algorithm>

#include "backend/OnlineService.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/TagLookup.h"
#include "game/shared/FrontendKit.h"
#include "game/controller/Localize.h"
#include "game/shared/LocalizedText.h"
#include "game/shared/NoticeMessageUI.h"
#include "game/ranking/NameRegistration.h"
#include "game/ranking/RankingAccount.h"
#include "names/NameRules.h"
#include "ui/UiButton.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiInputField.h"
#include "ui/UiText.h"

namespace rw {
namespace {
// Builds the name dialog and runs it as a state machine that its owner polls through ManualUpdate
// until that returns true. Show enters the first state with the form still hidden; an introductory
// notice follows, and its OK button opens the input form. Registering hides the form and hands the
// name over, and the outcome comes back either at once as a return value or later through a
// callback. Refusals and network errors pass through a notice back to the form, while success and
// cancel store a result and lead to the end state.
constexpr int kSE_UI_PUSH = 7;
constexpr int kNameFieldLimit = 20;  // room to type past the 10 allowed, so the refusal can be told
}  // namespace

NameInputUI::NameInputUI() = default;
NameInputUI::~NameInputUI() = default;

NameInputUI& NameInputUI::Create(SceneObject& canvas) {
  // The batch spans the whole construction: OnCreate attaches listeners only to the fields it
  // finds set, and those are assigned after AddComponent.
  World::CreationBatch batch(canvas.GetWorld());
  SceneObject& root = UiFactory::Group(canvas, "NameInputUI", UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
  root.SetTag("GameUI");
  root.AddComponent<UiCanvasGroup>();
  UiImage& bg = UiFactory::Image(root, "BG", nullptr, Palette::Alpha(Palette::kInk, 0.45f), UiRect::Anchor::Stretch,
                                 {0, 0}, {0, 0});
  bg.GetRect()->fillScreen = true;
  UiImage& form = UiFactory::Panel(root, "InputForm", Palette::kWhite, UiRect::Anchor::Center, {0, 120}, {940, 760});
  UiText& prompt = FrontendKit::KeyedText(form.Object(), "Prompt", "Text_InputName", 52, Palette::kInk,
                                          UiRect::Anchor::Top, {0, -60}, {840, 150});
  prompt.raycastTarget = false;
  auto& ui = root.AddComponent<NameInputUI>();
  ui._inputField = &UiFactory::InputField(form.Object(), "NameField", "NO NAME", kNameFieldLimit, UiRect::Anchor::Top,
                                          {0, -240}, {820, 170});
  // The button is made with an empty label; LocalizedText supplies the words from the key.
  auto keyed = [&](const char* name, const char* key, Color color, Vec2 at) -> UiButton& {
    UiButton& b = FrontendKit::BigButton(form.Object(), name, "", color, UiRect::Anchor::Bottom, at, {380, 170});
    b.label->Object().AddComponent<LocalizedText>(key);
    b.label->size = std::min(b.label->size, 52.f);  // "キャンセル" stays inside the button
    return b;
  };
  // The two centres lie 410 apart and each button is 380 wide, which leaves a gap of 30 between
  // them.
  ui._registerButton = &keyed("RegisterButton", "Register", FrontendKit::kButtonColors[2], {205, 70});
  ui._cancelButton = &keyed("CancelButton", "Cancel", FrontendKit::kBackColor, {-205, 70});
  ui._inputFormRoot = &form.Object();
  ui._BG = &bg;
  return ui;
}

void NameInputUI::OnCreate() {
  _group = Object().GetComponent<UiCanvasGroup>();
  _noticeMessageUI = TagLookup::FindWithTag<NoticeMessageUI>("GameUI");
  if (_registerButton) _registerButton->onClick.AddListener([this] { OnRegisterButton(); });
  // The keyboard's Done or Return does what the register button would, when it would.
  if (_inputField)
    _inputField->onSubmit.AddListener([this](const std::string& name) {
      // Submitting can't be switched off like the button, so the state and the name are checked
      // here.
      if (_state == State::InputName && NameRegistration::CanSend(name)) OnRegisterButton();
    });
  if (_cancelButton) _cancelButton->onClick.AddListener([this] { OnCancelButton(); });
  // The dialog starts out hidden and stays so until Show.
  Hide();
}

// Made on first use and kept, so later attempts share one account. The account comes first because
// the registration is built on it. The game controller must exist by then.
NameRegistration& NameInputUI::Registration() {
  if (!_registration) {
    SUniqueGameController* controller = SUniqueGameController::Instance();
    OnlineService& online = OnlineService::Instance();
    _account = std::make_unique<RankingAccount>(online.Client(), controller->Save().Store(), online.Settings().registerPass);
    _registration = std::make_unique<NameRegistration>(*_account, controller->Save());
  }
  return *_registration;
}

void NameInputUI::SetFormInteractable(bool interactable) {
  if (_inputField) _inputField->interactable = interactable;
  if (_registerButton) _registerButton->interactable = interactable;
  if (_cancelButton) _cancelButton->interactable = interactable;
}

// Covers the screen but leaves the form closed, since the first notice has to be answered before
// anything can be typed.
void NameInputUI::Show() {
  if (_group) _group->alpha = 1;
  if (_inputFormRoot) _inputFormRoot->SetActive(false);
  SetFormInteractable(false);
  if (_BG) _BG->raycastTarget = true;
  if (_group) _group->blocksRaycasts = true;
  _state = State::In;
}

// Leaves _state alone; callers that end the dialog set it themselves.
void NameInputUI::Hide() {
  if (_group) _group->SetVisible(false, false, false);
  if (_inputFormRoot) _inputFormRoot->SetActive(false);
  SetFormInteractable(false);
  if (_BG) _BG->raycastTarget = false;
}

void NameInputUI::ShowInput() {
  if (_group) _group->interactable = true;
  if (_inputFormRoot) _inputFormRoot->SetActive(true);
  SetFormInteractable(true);
}

// Only the form goes; the background stays up and keeps blocking the screen behind while a notice
// is shown.
void NameInputUI::HideInput() {
  if (_inputFormRoot) _inputFormRoot->SetActive(false);
  SetFormInteractable(false);
}

// Returns true only in End, and keeps doing so until the state changes. States that wait for a
// notice or the server fall to the default and are moved on by their handlers.
bool NameInputUI::ManualUpdate() {
  switch (_state) {
    case State::End: return true;
    case State::In:
      // Advanced before the notice is shown, so later updates don't show it again.
      _state = State::FirstInformation;
      if (_noticeMessageUI) {
        _noticeMessageUI->Show(Localize::GetText("Text_FirstChallengeMode"), NoticeMessageUI::Type::OKButton);
        _noticeMessageUI->_onOkButton = [this] {
          _noticeMessageUI->Hide();
          ShowInput();
          _state = State::InputName;
        };
      }
      break;
    case State::InputName:
      // Checked at each update because ShowInput enables the button whatever the field holds.
      if (_registerButton && _inputField) _registerButton->interactable = NameRegistration::CanSend(_inputField->Text());
      break;
    // After a success one more update passes here: the first call returns false, the next true.
    case State::Out: _state = State::End; break;
    default: break;
  }
  return false;
}

// Holds the given error state while the notice is up. OK reopens the form without clearing the
// field, so the player can correct the name.
void NameInputUI::ShowErrorNotice(const char* key, State state) {
  _state = state;
  if (!_noticeMessageUI) return;
  _noticeMessageUI->Show(Localize::GetText(key), NoticeMessageUI::Type::OKButton);
  _noticeMessageUI->_onOkButton = [this] {
    _noticeMessageUI->Hide();
    ShowInput();
    _state = State::InputName;
  };
}

void NameInputUI::OnRegisterButton() {
  _cueSource.Play(kSE_UI_PUSH);
  const std::string name = _inputField ? _inputField->Text() : std::string();
  if (!NameRegistration::CanSend(name)) return;  // the button is off while empty
  // The callback is expected after Register has returned: the code below sets NetworkConnecting
  // and would overwrite a state set earlier.
  const NameRegistration::Outcome first = Registration().Register(name, [this](NameRegistration::Outcome outcome) {
    switch (outcome) {
      case NameRegistration::Outcome::UsedName:
        ShowErrorNotice(NameRegistration::NoticeKey(outcome), State::Error_UsedName);
        break;
      case NameRegistration::Outcome::NetworkError:
        ShowErrorNotice(NameRegistration::NoticeKey(outcome), State::Error_NetWork);
        break;
      case NameRegistration::Outcome::Registered:
        // Stored before the dialog ends, so it is there once ManualUpdate returns true.
        _result = Result::Registered;
        _state = State::Success;
        if (_noticeMessageUI) {
          _noticeMessageUI->Show(Localize::GetText(NameRegistration::NoticeKey(outcome)),
                                 NoticeMessageUI::Type::OKButton);
          _noticeMessageUI->_onOkButton = [this] {
            _noticeMessageUI->Hide();
            Hide();
            _state = State::Out;
          };
        }
        break;
      default: break;
    }
  });
  HideInput();
  // Refusals known at once end here without the connecting notice. A used name can be reported
  // here or by the callback.
  switch (first) {
    case NameRegistration::Outcome::TooLong:
      ShowErrorNotice(NameRegistration::NoticeKey(first), State::Error_TooLong);
      return;
    case NameRegistration::Outcome::BadCharacters:
    case NameRegistration::Outcome::UndrawableCharacters:
      ShowErrorNotice(NameRegistration::NoticeKey(first), State::Error_BadName);
      return;
    case NameRegistration::Outcome::UsedName:
      ShowErrorNotice(NameRegistration::NoticeKey(first), State::Error_UsedName);
      return;
    default: break;
  }
  _state = State::NetworkConnecting;
  // No OK handler is set for this message; the callback's notice takes its place.
  if (_noticeMessageUI)
    _noticeMessageUI->Show(Localize::GetText("Text_ConnectingServer"), NoticeMessageUI::Type::Message);
}

void NameInputUI::OnCancelButton() {
  _cueSource.Play(kSE_UI_PUSH);
  Hide();
  _result = Result::Cancel;
  // Goes straight to End, skipping Out, so the very next ManualUpdate returns true.
  _state = State::End;
}

bool NameInputUI::CheckNGName(const std::string& userName) { return NameRules::CheckNGName(userName); }

}  // namespace rw
