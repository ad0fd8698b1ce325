// The language buttons of the options.
#include "game/frontend/LanguageSetting.h"

#include "engine/SceneObject.h"
#include "game/controller/SUniqueGameController.h"
#include "game/shared/LocalizedText.h"
#include "game/frontend/TopMenu.h"

namespace rw {
namespace {
// Both button handlers play the switch sound and meet in OnPressLanguageButton, which stores the
// choice first and refreshes the texts afterwards. The refresh calls are not passed the language,
// so that order has to stay.
constexpr int kSE_UI_SWITCH = 6;
}  // namespace

void LanguageSetting::OnPressJapaneseButton() {
  _cueSource.Play(kSE_UI_SWITCH);
  OnPressLanguageButton(Localize::Language::Japanese);
}

void LanguageSetting::OnPressEnglishButton() {
  _cueSource.Play(kSE_UI_SWITCH);
  OnPressLanguageButton(Localize::Language::English);
}

void LanguageSetting::OnPressLanguageButton(Localize::Language language) {
  if (SUniqueGameController* controller = SUniqueGameController::Instance()) {
    controller->_currentSaveData->_language = static_cast<int>(language);
    controller->SaveCurrentData();
  }
  if (_topMenu) _topMenu->RenewalTitletext("Option");
  std::vector<LocalizedText*> labels;
  for (SceneObject* root : labelRoots)
    if (root) root->GetComponentsInChildren<LocalizedText>(labels, true);
  // Runs once after all roots are searched, so it relies on each search adding to the list.
  for (LocalizedText* label : labels) label->Renewal();
}

}  // namespace rw
