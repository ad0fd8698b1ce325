// The legacy title's command panel: the continue and reset commands fade in only when they apply.
#pragma once

#include "engine/Component.h"

namespace rw {

class UiCanvasGroup;

class TitleCommandSelectUI : public Component {
 public:
  void Show(bool canContinue, bool doesSaveExist);

  // Scene data.
  UiCanvasGroup* _continueButtonGroup = nullptr;
  UiCanvasGroup* _dateResetButtonGroup = nullptr;
};

}  // namespace rw
