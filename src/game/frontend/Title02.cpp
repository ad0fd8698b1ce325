// The title screen's behaviour.
#include "game/frontend/Title02.h"

#include "audio/AudioSystem.h"
#include "audio/SoundControl.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "game/controller/SUniqueGameController.h"
#include "game/shared/LocalizedText.h"
#include "game/shared/SceneFlow.h"
#include "game/frontend/TopMenu.h"
#include "game/player/MouseAndTouchInputUtil.h"
#include "ui/UiButton.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiRect.h"
#include "ui/UiText.h"

namespace rw {
namespace {
// Sets the saved volumes, starts the music, then turns the first tap into a move to the top menu
// or into the language question. _state and _hasTapped steer it: taps on the screen count only in
// the Title state, and _hasTapped goes up once a scene change has been asked for, so a second one
// can't start. While the language panel is up, its buttons drive the flow instead: a language
// press writes the choice into the save data and reveals the confirm button, and confirming saves
// it and leaves.
constexpr int kSE_UI_SWITCH = 6;
constexpr int kSE_UI_PUSH = 7;
}  // namespace

void Title02::OnCreate() {
  if (_selectLanguageUIGroup) _selectLanguageUIGroup->SetVisible(false, false, false);
}

void Title02::OnStart() {
  SUniqueGameController* controller = SUniqueGameController::Instance();
  if (!controller) return;
  // Without an audio system only the volumes are skipped; the music request below is still made.
  if (AudioSystem* audio = AudioSystem::Current()) {
    const SaveData& save = *controller->_currentSaveData;
    SoundControl::SetVolume(*audio, "SE", save._seVolume);
    SoundControl::SetVolume(*audio, "BGM", save._bgmVolume);
  }
  controller->PlayBGMIfNotPlay("msc_Main");
}

void Title02::OnUpdate() {
  if (_state != State::Title || _hasTapped) return;
  if (!MouseAndTouchInputUtil::GetMouseButtonDown(GetWorld().GetInput(), 0)) return;
  SUniqueGameController* controller = SUniqueGameController::Instance();
  // Without a controller the question is skipped and the tap goes straight to the top menu. This
  // branch leaves _hasTapped false, because OnPressSelectLanguage refuses to run once it is set.
  if (controller && !controller->_currentSaveData->HasFlag(SaveData::SettedLanguageSetting)) {
    _state = State::SelectLanguage;
    if (_selectLanguageUIGroup) _selectLanguageUIGroup->SetVisible(true, true, true);
    SetDecisionShown(false);
    if (_tapToStart) _tapToStart->Object().SetActive(false);
    return;
  }
  _hasTapped = true;
  _cueSource.Play(kSE_UI_PUSH);
  TopMenu::s_from = TopMenu::FromScene::Title;
  SceneFlow::FadeOutAndLoad("TopMenu");
}

void Title02::OnPressJapaneseButton() {
  _cueSource.Play(kSE_UI_SWITCH);
  OnPressLanguageButton(Localize::Language::Japanese);
}

void Title02::OnPressEnglishButton() {
  _cueSource.Play(kSE_UI_SWITCH);
  OnPressLanguageButton(Localize::Language::English);
}

void Title02::OnPressLanguageButton(Localize::Language language) {
  // Stored before the captions are renewed, and in memory only; OnPressSelectLanguage writes it
  // out, so the player may switch back and forth until then.
  if (SUniqueGameController* controller = SUniqueGameController::Instance())
    controller->_currentSaveData->_language = static_cast<int>(language);
  for (LocalizedText* caption : {_japanese, _english, _text, _decision})
    if (caption) caption->Renewal();
  SetDecisionShown(true);
}

void Title02::OnPressSelectLanguage() {
  if (_hasTapped) return;
  _hasTapped = true;
  if (SUniqueGameController* controller = SUniqueGameController::Instance()) {
    controller->_currentSaveData->SetFlag(SaveData::SettedLanguageSetting);
    controller->SaveCurrentData();
  }
  _cueSource.Play(kSE_UI_PUSH);
  if (_selectLanguageUIGroup) _selectLanguageUIGroup->interactable = false;
  SceneFlow::FadeOutAndLoad("TopMenu");
}

void Title02::SetDecisionShown(bool shown) {
  // Acts only on a real change, so pressing a second language doesn't grow the card again. With a
  // band of 200, hiding takes 200 off the height and raises the centre by 100, which leaves the
  // top edge where it was.
  if (_languageCard && _decisionShown != shown) {
    // The card keeps its top edge (its buttons hang from it) and grows or shrinks at the bottom.
    const float change = shown ? _decisionBand : -_decisionBand;
    _languageCard->sizeDelta.y += change;
    _languageCard->anchoredPosition.y -= change / 2;
    _decisionShown = shown;
  }
  if (!_decision) return;
  // The caption sits inside the button's face; the button is the nearest ancestor with a UiButton.
  for (Transform* t = _decision->Object().GetTransform().Parent(); t; t = t->Parent()) {
    if (t->Object().GetComponent<UiButton>()) {
      t->Object().SetActive(shown);
      return;
    }
  }
}

}  // namespace rw
