// The end-of-level banners: game over (over a dimming backdrop) and stage clear. Each plays its
// animation and reports through the callback given to it when the animation's end event fires.
#pragma once

#include <functional>

#include "engine/Component.h"

namespace rw {

class SceneObject;
class UiAnimator;
class UiCanvasGroup;

class GameOverMessageUI : public Component {
 public:
  static constexpr const char* kInGameOver = "In_GameOver";
  static constexpr const char* kInStageClear = "In_StageClear";

  // Builds the banners and their animations (tagged "GameUI") under a canvas.
  static GameOverMessageUI& Create(SceneObject& canvas);

  void ShowGameOver(std::function<void()> onFinished);
  void ShowStageClear(std::function<void()> onFinished);
  void Hide();
  // End events of the two animations.
  void OnFinished_In_GameOver();
  void OnFinished_In_StageClear();

  // Scene data.
  SceneObject* _gameOverFaderUI = nullptr;
  SceneObject* _gameOverUI = nullptr;
  SceneObject* _stageClearUI = nullptr;

 protected:
  void OnCreate() override;

 private:
  UiCanvasGroup* _group = nullptr;
  UiAnimator* _animator = nullptr;
  std::function<void()> _onFinished_In_GameOver, _onFinished_In_StageClear;
};

}  // namespace rw
