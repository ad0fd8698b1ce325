// The continue counter: the runner's face and the number of continues, which bounces when changed.
#pragma once

#include "engine/Component.h"
#include "engine/Vector.h"
#include "ui/UiRect.h"

namespace rw {

class SceneObject;
class TextPop;
class UiText;

class PlayerContinueNumUI : public Component {
 public:
  // Builds the counter pill (tagged "GameUI") under a parent, placed from that anchor.
  static PlayerContinueNumUI& Create(SceneObject& parent, Vec2 position,
                                     UiRect::Anchor anchor = UiRect::Anchor::Top);

  void Init(int continueNums);
  void ChangeNum(int num);
  int ShownNum() const { return _shown; }

  // Scene data.
  UiText* _text = nullptr;
  TextPop* _textAnimator = nullptr;

 private:
  int _shown = 0;
};

}  // namespace rw
