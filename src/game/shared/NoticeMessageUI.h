// The message box over any screen: a message alone, with an OK button, or with Yes and No. Callers
// show it, then assign the callbacks of the layout they chose; a press plays the push cue and calls
// its callback, which decides whether to hide the box.
#pragma once

#include <functional>
#include <string>

#include "audio/CuePlayer.h"
#include "engine/Component.h"

namespace rw {

class SceneObject;
class UiButton;
class UiCanvasGroup;
class UiText;

class NoticeMessageUI : public Component {
 public:
  enum class State { Wait = 0, In = 1, Loop = 2, Out = 3 };
  enum class Type { Message = 0, OKButton = 1, YNButton = 2 };

  // Builds the box (tagged "GameUI") under a canvas.
  static NoticeMessageUI& Create(SceneObject& canvas);

  void Show(const std::string& msg, Type type);
  void Hide();
  // True once the box is closed and settled.
  bool ManualUpdate();

  State State_() const { return _state; }
  void SetState_(State state) { _state = state; }
  Type GetType() const { return _type; }
  bool IsShown() const;
  const std::string& ShownText() const { return _shownText; }

  // Set by the caller after Show.
  std::function<void()> _onYesButton, _onNoButton, _onOkButton;

  // Scene data.
  UiCanvasGroup* _group = nullptr;
  UiText* _text = nullptr;
  UiText* _okText = nullptr;
  UiText* _yNText = nullptr;
  SceneObject* _messageRoot = nullptr;
  SceneObject* _oKButtonRoot = nullptr;
  SceneObject* _yNButtonRoot = nullptr;
  UiButton* _yesButton = nullptr;
  UiButton* _noButton = nullptr;
  UiButton* _okButton = nullptr;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void Press(const std::function<void()>& callback);

  CuePlayer _cueSource;
  State _state = State::Wait;
  Type _type = Type::Message;
  std::string _shownText;
  float _popTimer = 0;
};

}  // namespace rw
