// The name dialog before the first challenge: a first-time notice, the name field with register and
// cancel, then the answer shown as a notice (too long, characters a name may not hold, taken or
// forbidden, network error, registered). The caller polls ManualUpdate each frame and reads Result_ once it returns true.
#pragma once

#include <memory>

#include "audio/CuePlayer.h"
#include "engine/Component.h"

namespace rw {

class NameRegistration;
class NoticeMessageUI;
class RankingAccount;
class SceneObject;
class UiButton;
class UiCanvasGroup;
class UiImage;
class UiInputField;

class NameInputUI : public Component {
 public:
  enum class State {
    Wait = 0,
    In = 1,
    FirstInformation = 2,
    InputName = 3,
    NetworkConnecting = 4,
    Error_NetWork = 5,
    Error_UsedName = 6,
    Error_Empty = 7,
    Error_TooLong = 8,
    Success = 9,
    Out = 10,
    End = 11,
    Error_BadName = 12,  // control, format or undrawable characters, or only spaces; notice shown
  };
  enum class Result { Registered = 0, Cancel = 1 };

  NameInputUI();
  ~NameInputUI() override;

  // Builds the dialog (tagged "GameUI") under a canvas.
  static NameInputUI& Create(SceneObject& canvas);

  void Show();
  bool ManualUpdate();
  void Hide();
  void ShowInput();
  void HideInput();
  void OnRegisterButton();
  void OnCancelButton();
  static bool CheckNGName(const std::string& userName);

  Result Result_() const { return _result; }
  State GetState() const { return _state; }

  // Scene data.
  UiInputField* _inputField = nullptr;
  SceneObject* _inputFormRoot = nullptr;
  UiButton* _registerButton = nullptr;
  UiButton* _cancelButton = nullptr;
  UiImage* _BG = nullptr;

 protected:
  void OnCreate() override;

 private:
  // Shows a notice with OK that returns to the form.
  void ShowErrorNotice(const char* key, State state);
  void SetFormInteractable(bool interactable);
  NameRegistration& Registration();

  CuePlayer _cueSource;
  NoticeMessageUI* _noticeMessageUI = nullptr;
  UiCanvasGroup* _group = nullptr;
  State _state = State::Wait;
  Result _result = Result::Cancel;
  std::unique_ptr<RankingAccount> _account;
  std::unique_ptr<NameRegistration> _registration;
};

}  // namespace rw
