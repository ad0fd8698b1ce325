// The pause menu: freezes game time (keeping the exact time scale and fixed step to restore),
// resumes, or leaves the level for the menu its mode came from. Once leaving, presses are ignored.
#pragma once

#include "audio/CuePlayer.h"
#include "engine/Component.h"

namespace rw {

class SceneObject;
class UiCanvasGroup;

class SettingMenuUI : public Component {
 public:
  // Builds the menu (tagged "GameUI") under a canvas.
  static SettingMenuUI& Create(SceneObject& canvas);

  void Show();
  void ResumeGame();
  void ReturnToTitle();
  bool IsShown() const;
  bool HasPushedReturnToTitle() const { return _hasPushedReturnToTitle; }

  // Scene data.
  SceneObject* _buttons = nullptr;
  SceneObject* _BGPanel = nullptr;

 protected:
  void OnCreate() override;

 private:
  void SetShown(bool shown);

  CuePlayer _cueSource;
  UiCanvasGroup* _canvasGroup = nullptr;
  float _preservedTimeScale = 1;
  float _preservedFixedDeltaTime = 0.02f;
  bool _hasPushedReturnToTitle = false;
};

}  // namespace rw
