// The title screen's behaviour: music on arrival; the first tap either asks once for the language
// (a panel of two language buttons and a confirm button) or fades out to the top menu.
#pragma once

#include "audio/CuePlayer.h"
#include "engine/Component.h"
#include "game/controller/Localize.h"

namespace rw {

class LocalizedText;
class UiCanvasGroup;
class UiRect;
class UiText;

class Title02 : public Component {
 public:
  enum class State { Title = 0, SelectLanguage = 1 };

  void OnPressJapaneseButton();
  void OnPressEnglishButton();
  void OnPressLanguageButton(Localize::Language language);
  void OnPressSelectLanguage();

  State GetState() const { return _state; }
  bool HasTapped() const { return _hasTapped; }

  // Scene data.
  UiCanvasGroup* _selectLanguageUIGroup = nullptr;
  LocalizedText* _japanese = nullptr;
  LocalizedText* _english = nullptr;
  LocalizedText* _text = nullptr;
  LocalizedText* _decision = nullptr;  // its parent is the confirm button
  UiText* _tapToStart = nullptr;
  // The language card, and how much shorter it is while the confirm button is hidden (the button
  // and the gap above it): no empty band waits under the language buttons.
  UiRect* _languageCard = nullptr;
  float _decisionBand = 0;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void SetDecisionShown(bool shown);

  CuePlayer _cueSource;
  State _state = State::Title;
  bool _hasTapped = false;
  bool _decisionShown = true;  // as built
};

}  // namespace rw
