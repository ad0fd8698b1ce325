// The options panel of the top menu: sound-effect and music volumes, the left-handed and screen-shake
// switches, the language buttons, deleting the save data after a yes/no question, and the credits page.
#pragma once

#include <string_view>

#include "audio/CuePlayer.h"
#include "engine/Component.h"

namespace rw {

class AudioMixer;
class NoticeMessageUI;
class SceneObject;
class TopMenu;
class UiButton;
class UiCanvasGroup;
class UiSlider;
class UiText;
class UiToggle;

class OptionUI : public Component {
 public:
  static constexpr std::string_view kSEVolume = "SEVol";
  static constexpr std::string_view kBGMVolume = "BGMVol";
  static constexpr std::string_view kSE = "SE";
  static constexpr std::string_view kBGM = "BGM";

  // Builds the panel and its credits page (tagged "GameUI") under a canvas.
  static OptionUI& Create(SceneObject& canvas, TopMenu* topMenu);

  void Show();
  void Hide();
  void OnChangeSEVolume(float volume);
  void OnChangeBGMVoluime(float volume);
  void OnClickDeleteSaveData();
  void OnClickCredit();
  // Writes the switches to the save store (leaving the panel does this).
  void SavePlayOptions();
  bool IsShown() const;
  bool IsCreditShown() const;

  // The mixer parameter in decibels (-80 dB at 0 to 0 dB at 1) and the category of that name.
  static void SetVolume(AudioMixer& mixer, std::string_view groupName, float value);
  // The middleware category.
  static void SetVolume(std::string_view groupName, float value);

  // Scene data.
  UiButton* _deleteSaveDataButton = nullptr;
  UiSlider* _seVolumeSlider = nullptr;
  UiSlider* _bgmVolumeSlider = nullptr;
  UiToggle* leftHandedToggle = nullptr;   // written to the store when the panel is left
  UiToggle* screenShakeToggle = nullptr;
  UiButton* _closeCredit = nullptr;
  UiCanvasGroup* _creditGroup = nullptr;
  UiText* creditText = nullptr;  // filled in the saved language when the page opens

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  CuePlayer _cueSource;
  NoticeMessageUI* _noticeMessageUI = nullptr;
  UiCanvasGroup* _group = nullptr;
  UiButton* _japaneseButton = nullptr;
  UiButton* _englishButton = nullptr;
  bool _isCreditClosed = false;
  bool _isShown = false;
};

}  // namespace rw
