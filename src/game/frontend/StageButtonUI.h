// One stage's button in a world row: its "w-s" label and picture; it only shows progress.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "render/Sprite.h"

namespace rw {

class UiButton;
class UiImage;
class UiText;

class StageButtonUI : public Component {
 public:
  void Init(int world, int stage, float pivotDiffX);
  void SetButtonActive(bool b);
  void OnButton() {}
  int World() const { return _world; }
  int Stage() const { return _stage; }
  bool IsButtonActive() const;

  // Scene data.
  std::function<void(int world, int stage)> _onClickButtonAct;
  UiText* _text = nullptr;
  UiButton* _button = nullptr;
  UiImage* _image = nullptr;
  std::vector<const AtlasRegion*> _sprites;

 private:
  int _world = 0;
  int _stage = 0;
};

}  // namespace rw
