// The two language buttons of the options: the choice is saved at once and every localized label of
// the screen re-reads its text, with the top menu's title.
#pragma once

#include <vector>

#include "audio/CuePlayer.h"
#include "engine/Component.h"
#include "game/controller/Localize.h"

namespace rw {

class SceneObject;
class TopMenu;

class LanguageSetting : public Component {
 public:
  void OnPressJapaneseButton();
  void OnPressEnglishButton();
  void OnPressLanguageButton(Localize::Language language);

  // Scene data: the top menu, and the trees whose labels are re-read.
  TopMenu* _topMenu = nullptr;
  std::vector<SceneObject*> labelRoots;

 private:
  CuePlayer _cueSource;
};

}  // namespace rw
