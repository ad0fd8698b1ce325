// One world's row of the stage select: the world's start button with its title and the three stage
// buttons that show how far the player has come.
#pragma once

#include <array>
#include <functional>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace rw {

class SceneObject;
class StageButtonUI;
class UiButton;
class UiImage;
class UiText;

class OneWorldSelectUI : public Component {
 public:
  static constexpr int kStageNums = 3;

  void Init(int world);
  void SetButtonActive(bool b);
  void OnClickWorldButton();
  const std::array<StageButtonUI*, kStageNums>& StageButtonUIs() const { return _stageButtonUIs; }
  bool IsWorldButtonActive() const;

  // Scene data.
  std::function<void(int world, int stage)> _onClickWorldButton;
  UiText* _stageTitleText = nullptr;
  std::function<StageButtonUI&(SceneObject& parent, int stage)> _stageButtonUIPrefab;
  SceneObject* _stageButtonUIRoot = nullptr;
  UiButton* _worldButton = nullptr;
  float _buttonPivotDiffX = 0.2f;

 protected:
  void OnCreate() override;

 private:
  std::array<StageButtonUI*, kStageNums> _stageButtonUIs{};
  Color _titleColor{1, 1, 1, 1};
  // The world button's own colours, given back when the world opens.
  UiImage* _shadow = nullptr;
  Color _faceColor{1, 1, 1, 1};
  Color _shadowColor{1, 1, 1, 1};
  int _world = 0;
};

}  // namespace rw
