// The stage select's list.
#include "game/frontend/WorldSelectListUI.h"

#include "engine/SceneObject.h"
#include "game/frontend/OneWorldSelectUI.h"
#include "game/frontend/StageButtonUI.h"

namespace rw {

// Builds the world rows once, inactive, and lets Init open them by progress and hand the click
// callback to each row and stage button.
void WorldSelectListUI::OnCreate() {
  for (int w = 0; w < kWorldNums && _oneWorldSelectUIPrefab; ++w) {
    _oneWorldSelectUIs[w] = &_oneWorldSelectUIPrefab(rowParent ? *rowParent : Object(), w);
    _oneWorldSelectUIs[w]->Object().SetActive(false);
  }
}

void WorldSelectListUI::Init(int openedStageIdx, std::function<void(int world, int stage)> onClickStageButton) {
  for (int w = 0; w < kWorldNums; ++w) {
    OneWorldSelectUI* row = _oneWorldSelectUIs[w];
    if (!row) continue;
    row->Object().SetActive(true);
    row->_onClickWorldButton = onClickStageButton;
    // Stages count on across worlds, three to each. An index of 4 opens worlds 0 and 1, since 4 >=
    // 3, and stages 0 to 3, so world 1 has just its first stage active.
    row->SetButtonActive(openedStageIdx >= 3 * w);
    for (int s = 0; s < OneWorldSelectUI::kStageNums; ++s) {
      StageButtonUI* button = row->StageButtonUIs()[s];
      if (!button) continue;
      button->SetButtonActive(3 * w + s < openedStageIdx);
      button->_onClickButtonAct = onClickStageButton;
    }
    row->Init(w);
  }
}

}  // namespace rw
