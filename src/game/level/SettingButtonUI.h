// The round pause button in the corner of the play screen; it opens the pause menu.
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
};

}  // namespace rw
