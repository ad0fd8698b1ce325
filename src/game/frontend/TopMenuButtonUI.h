// One menu button of the top menu: its button and its label.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Vector.h"

namespace rw {

class UiButton;
class UiText;

class TopMenuButtonUI : public Component {
 public:
  void Setup(std::string_view buttonText, Color color);
  UiButton& Button() const { return *_button; }

  // Scene data.
  UiButton* _button = nullptr;
  UiText* _buttonText = nullptr;
};

}  // namespace rw
