// The legacy title's command panel.
#include "game/frontend/TitleCommandSelectUI.h"

#include "ui/UiCanvasGroup.h"

namespace rw {

void TitleCommandSelectUI::Show(bool canContinue, bool doesSaveExist) {
  // Only the opacity changes.
  if (_continueButtonGroup) _continueButtonGroup->alpha = canContinue ? 1.f : 0.f;
  if (_dateResetButtonGroup) _dateResetButtonGroup->alpha = doesSaveExist ? 1.f : 0.f;
}

}  // namespace rw
