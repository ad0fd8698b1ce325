// The round pause button in the corner of the play screen; it opens the pause menu, and so does
// the window losing focus or going to the background while the button is up (during play).
#pragma once

#include "engine/Component.h"

namespace rw {

class SceneObject;
class SettingMenuUI;

class SettingButtonUI : public Component {
 public:
  // Builds the button (tagged "GameUI") in the top-right corner of a canvas.
  static SettingButtonUI& Create(SceneObject& canvas, SettingMenuUI& menu);

  void OnClickButton();

  // Scene data.
  SettingMenuUI* _menuUI = nullptr;

 protected:
  void OnFocusChanged(bool focused) override;
  void OnPauseChanged(bool paused) override;

 private:
  void PauseInBackground();
};

}  // namespace rw
