// One menu button of the top menu.
#include "game/frontend/TopMenuButtonUI.h"

#include "ui/UiButton.h"
#include "ui/UiImage.h"
#include "ui/UiText.h"

namespace rw {

void TopMenuButtonUI::Setup(std::string_view buttonText, Color color) {
  if (_buttonText) {
    _buttonText->SetText(buttonText);
    _buttonText->color = color;
  }
}

}  // namespace rw
