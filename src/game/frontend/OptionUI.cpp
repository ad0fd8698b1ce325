// The options panel: a card of two volume rows, the left-handed and screen-shake switches, the
// language row, the data and credits buttons.
#include "game/frontend/OptionUI.h"

#include <string>

#include "audio/AudioMixer.h"
#include "audio/AudioSystem.h"
#include "audio/SoundControl.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/TagLookup.h"
#include "game/shared/FrontendKit.h"
#include "game/frontend/LanguageSetting.h"
#include "game/controller/Localize.h"
#include "game/shared/LocalizedText.h"
#include "game/shared/NoticeMessageUI.h"
#include "ui/UiButton.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

namespace rw {
namespace {

// Builds the options card and the credits page, then keeps the controls in step with the save
// record and the audio. Create lays out the rows and wires the buttons and sliders; OnCreate finds
// the notice dialog, hides both pages and hooks the delete button. Show copies the saved values
// into the controls. A volume change goes into the record and the audio at once, while the two
// switches are written when a shown panel is hidden or SavePlayOptions is called. Closing the
// credits goes through a flag that OnUpdate picks up.
constexpr int kSE_UI_PUSH = 7;
// The credits page in the saved language, from the text table (names of people and software read
// the same in both); the library list wraps at its spaces, so each line ends on its comma.
std::string CreditsText() {
  auto heading = [](const char* key) { return "<color=#5a6a94>" + Localize::GetText(key) + "</color>\n"; };
  return "<size=64><b>Ringwash</b></size>\n\n" + heading("CreditRoles") + Localize::GetText("CreditTeam") + "\n\n" +
         heading("CreditFont") + Localize::GetText("CreditFontNames") + "\n\n" + heading("CreditBuiltWith") + "<i>" +
         Localize::GetText("CreditLibraryNames") + "</i>";
}

// The caption starts empty and is left to the LocalizedText component, which is given the key
// rather than finished text, so the label is not tied to the language in use when the button was
// built.
UiButton& KeyedButton(SceneObject& parent, const char* name, const char* key, Color color, UiRect::Anchor anchor,
                      Vec2 at, Vec2 size) {
  UiButton& button = FrontendKit::BigButton(parent, name, "", color, anchor, at, size);
  button.label->size = 52;  // "Delete Data" with room to spare in its half-width button
  button.label->Object().AddComponent<LocalizedText>(key);
  return button;
}

// Rows of the card: a label on the left, its control on the right.
constexpr float kRowHeight = 144;
// The label is centred on its x, so it spans -430 to -30 on the card and ends just left of the
// slider, whose knob reaches -14 at its lowest value.
constexpr float kLabelX = -230, kLabelWidth = 400;
constexpr float kControlRight = 400;  // card-centred x where switches and slider knobs end
constexpr float kSliderWidth = 330, kSliderKnobRadius = 42;
constexpr float kLabelLift = 14;  // the font sits low in its box: line labels up with the controls

UiText& RowLabel(SceneObject& card, const char* key, float top) {
  UiText& text = FrontendKit::KeyedText(card, "Label", key, 50, Palette::kInk, UiRect::Anchor::Top, {kLabelX, top + kLabelLift},
                                        {kLabelWidth, kRowHeight});
  text.hAlign = Font::HAlign::Left;
  text.raycastTarget = false;
  return text;
}

// The x passed on is the middle of the track: 400 - 42 - 165 = 193. The track then ends at 358,
// and the knob's radius of 42 brings its edge to 400 at full value, in line with the switches.
UiSlider& SliderRow(SceneObject& card, const char* name, const char* key, float top) {
  RowLabel(card, key, top);
  return UiFactory::Slider(card, name, UiRect::Anchor::Top, {kControlRight - kSliderKnobRadius - kSliderWidth * 0.5f, top},
                           kSliderWidth);
}

// Centres the switch in its row: half of 144 - 96 is 24, so a row at -320 puts the switch at -344.
// Its x is 400 - 88 = 312, which places its right edge at 400.
UiToggle& ToggleRow(SceneObject& card, const char* name, const char* key, float top) {
  RowLabel(card, key, top);
  constexpr float kToggleWidth = 176, kToggleHeight = 96;
  return UiFactory::Toggle(card, name, UiRect::Anchor::Top,
                           {kControlRight - kToggleWidth * 0.5f, top - (kRowHeight - kToggleHeight) * 0.5f});
}

}  // namespace

OptionUI& OptionUI::Create(SceneObject& canvas, TopMenu* topMenu) {
  // Spans the whole build, because OnCreate uses the delete button and the credits group, and both
  // fields are set well after the OptionUI component is added.
  World::CreationBatch batch(canvas.GetWorld());
  SceneObject& root = UiFactory::Group(canvas, "OptionUI", UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
  root.SetTag("GameUI");
  root.AddComponent<UiCanvasGroup>();
  // Between the title ribbon and the back button; it covers the logo while shown.
  UiImage& card = UiFactory::Panel(root, "Card", Palette::kWhite, UiRect::Anchor::Top, {0, -275}, {940, 1180});
  SceneObject& c = card.Object();
  auto& option = root.AddComponent<OptionUI>();

  option._seVolumeSlider = &SliderRow(c, "SESlider", "SEVolume", -40);
  option._bgmVolumeSlider = &SliderRow(c, "BGMSlider", "BGMVolume", -180);
  // The captured name is itself a reference, so the listener refers to the component and stays
  // valid after this function returns. Capturing a local value this way would leave it dangling.
  option._seVolumeSlider->onValueChanged.AddListener([&option](float v) { option.OnChangeSEVolume(v); });
  option._bgmVolumeSlider->onValueChanged.AddListener([&option](float v) { option.OnChangeBGMVoluime(v); });
  option.leftHandedToggle = &ToggleRow(c, "LeftHandedToggle", "LeftHanded", -320);
  option.screenShakeToggle = &ToggleRow(c, "ScreenShakeToggle", "ScreenShake", -460);

  RowLabel(c, "Language", -600);
  auto& language = root.AddComponent<LanguageSetting>();
  language._topMenu = topMenu;
  // The root is the canvas rather than this panel because the credits page is a sibling of the
  // panel; from the panel's own object its Close label would not be reached.
  language.labelRoots.push_back(&canvas);
  UiButton& ja = KeyedButton(c, "JapaneseButton", "LanguageJapanese", FrontendKit::kButtonColors[1],
                             UiRect::Anchor::Top, {-200, -750}, {370, 150});
  UiButton& en = KeyedButton(c, "EnglishButton", "LanguageEnglish", FrontendKit::kButtonColors[0], UiRect::Anchor::Top,
                             {200, -750}, {370, 150});
  ja.onClick.AddListener([&language] { language.OnPressJapaneseButton(); });
  en.onClick.AddListener([&language] { language.OnPressEnglishButton(); });
  // Both buttons get the same refresh, since a press has to change the look of the other button as
  // well. It is added after the language handlers because it shows the choice they make.
  for (UiButton* button : {&ja, &en}) button->onClick.AddListener([&ja, &en] { FrontendKit::ShowChosenLanguage(ja, en); });
  option._japaneseButton = &ja;
  option._englishButton = &en;

  option._deleteSaveDataButton = &KeyedButton(c, "DeleteDataButton", "DeleteData", Palette::kRedVirus,
                                              UiRect::Anchor::Top, {-200, -960}, {370, 150});
  UiButton& credit = KeyedButton(c, "CreditButton", "Credit", FrontendKit::kButtonColors[3], UiRect::Anchor::Top,
                                 {200, -960}, {370, 150});
  credit.onClick.AddListener([&option] { option.OnClickCredit(); });

  // The credits page covers the panel; it lets touches through while transparent.
  SceneObject& page = UiFactory::Group(canvas, "Credits", UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
  option._creditGroup = &page.AddComponent<UiCanvasGroup>();
  UiImage& dim = UiFactory::Image(page, "Dim", nullptr, Palette::Alpha(Palette::kInk, 0.45f), UiRect::Anchor::Stretch,
                                  {0, 0}, {0, 0});
  dim.GetRect()->fillScreen = true;
  UiImage& sheet = UiFactory::Panel(page, "Sheet", Palette::kWhite, UiRect::Anchor::Center, {0, 0}, {940, 1220});
  // Left empty here and filled by OnClickCredit at each opening, so the page carries no
  // LocalizedText and cannot show a language chosen earlier.
  option.creditText = &UiFactory::Text(sheet.Object(), "Text", "", 48, Palette::kInk, UiRect::Anchor::Top, {0, -70},
                                        {840, 860});
  option.creditText->vAlign = Font::VAlign::Top;
  option.creditText->raycastTarget = false;
  option._closeCredit = &KeyedButton(sheet.Object(), "CloseCreditButton", "Close", FrontendKit::kBackColor,
                                     UiRect::Anchor::Bottom, {0, 70}, {520, 160});
  return option;
}

void OptionUI::OnCreate() {
  _noticeMessageUI = TagLookup::FindWithTag<NoticeMessageUI>("GameUI");
  _group = Object().GetComponent<UiCanvasGroup>();
  // At this point _isShown is still false, so this only makes the panel invisible. Saving here
  // would overwrite the player's stored switches with the controls' initial positions.
  Hide();
  if (_deleteSaveDataButton) _deleteSaveDataButton->onClick.AddListener([this] { OnClickDeleteSaveData(); });
  if (_creditGroup) _creditGroup->SetVisible(false, false, false);
}

void OptionUI::Show() {
  _isShown = true;
  if (_group) _group->SetVisible(true, true, true);
  if (SUniqueGameController* controller = SUniqueGameController::Instance()) {
    // The controls are set without notifying, otherwise opening the panel would run the change
    // handlers and write the same volumes back to the record and the audio.
    if (_seVolumeSlider) _seVolumeSlider->SetValueWithoutNotify(controller->_currentSaveData->_seVolume);
    if (_bgmVolumeSlider) _bgmVolumeSlider->SetValueWithoutNotify(controller->_currentSaveData->_bgmVolume);
    if (leftHandedToggle) leftHandedToggle->SetIsOnWithoutNotify(controller->Save().LeftHanded());
    if (screenShakeToggle) screenShakeToggle->SetIsOnWithoutNotify(controller->Save().ScreenShake());
  }
  if (_japaneseButton && _englishButton) FrontendKit::ShowChosenLanguage(*_japaneseButton, *_englishButton);
}

void OptionUI::Hide() {
  // Leaving the panel keeps the switches, as leaving the options saves the volumes.
  if (_isShown) SavePlayOptions();
  // Cleared after the save above, so a second Hide in a row writes nothing.
  _isShown = false;
  if (_group) _group->SetVisible(false, false, false);
}

void OptionUI::SavePlayOptions() {
  SUniqueGameController* controller = SUniqueGameController::Instance();
  if (!controller) return;
  if (leftHandedToggle) controller->Save().SetLeftHanded(leftHandedToggle->IsOn());
  if (screenShakeToggle) controller->Save().SetScreenShake(screenShakeToggle->IsOn());
}

// Visibility is read from the canvas group's alpha, not from _isShown, which serves only to decide
// whether Hide saves. A panel without a group counts as hidden.
bool OptionUI::IsShown() const { return _group && _group->alpha > 0; }
bool OptionUI::IsCreditShown() const { return _creditGroup && _creditGroup->alpha > 0; }

void OptionUI::SetVolume(AudioMixer& mixer, std::string_view groupName, float value) {
  if (AudioSystem* audio = AudioSystem::Current()) SoundControl::SetVolume(*audio, mixer, groupName, value);
}

void OptionUI::SetVolume(std::string_view groupName, float value) {
  if (AudioSystem* audio = AudioSystem::Current()) SoundControl::SetVolume(*audio, groupName, value);
}

// The record is updated first and does not depend on audio: with no current AudioSystem the new
// volume is still kept. With one, the value goes both to the mixer parameter "SEVol" and to the
// category "SE", two separate names that must both be set.
void OptionUI::OnChangeSEVolume(float volume) {
  if (SUniqueGameController* controller = SUniqueGameController::Instance())
    controller->_currentSaveData->_seVolume = volume;
  if (AudioSystem* audio = AudioSystem::Current()) SetVolume(audio->EngineMixer(), kSEVolume, volume);
  SetVolume(kSE, volume);
}

void OptionUI::OnChangeBGMVoluime(float volume) {
  if (SUniqueGameController* controller = SUniqueGameController::Instance())
    controller->_currentSaveData->_bgmVolume = volume;
  if (AudioSystem* audio = AudioSystem::Current()) SetVolume(audio->EngineMixer(), kBGMVolume, volume);
  SetVolume(kBGM, volume);
}

// Nothing is deleted on the click itself, only in the yes handler. If OnCreate found no notice
// dialog, the click just plays its sound.
void OptionUI::OnClickDeleteSaveData() {
  _cueSource.Play(kSE_UI_PUSH);
  if (!_noticeMessageUI) return;
  _noticeMessageUI->Show(Localize::GetText("Text_DeleteData"), NoticeMessageUI::Type::YNButton);
  _noticeMessageUI->_onYesButton = [this] {
    if (SUniqueGameController* controller = SUniqueGameController::Instance()) controller->DeleteSaveData();
    // The fresh record's language, volumes and switches, on labels and controls alike.
    if (auto* language = Object().GetComponent<LanguageSetting>()) language->Renewal();
    // Reloads the controls from the new record. Without this the switches would keep their old
    // positions, and the next Hide would write those back over the fresh data.
    Show();
    _noticeMessageUI->Hide();
  };
  _noticeMessageUI->_onNoButton = [this] { _noticeMessageUI->Hide(); };
}

void OptionUI::OnClickCredit() {
  _cueSource.Play(kSE_UI_PUSH);
  if (creditText) creditText->SetText(CreditsText());
  if (_creditGroup) _creditGroup->SetVisible(true, true, true);
  if (!_closeCredit) return;
  // The close handler is added at each opening, so the earlier one is removed first; otherwise the
  // third opening would play the push sound three times on one press. This also drops listeners
  // added to the button elsewhere.
  _closeCredit->onClick.RemoveAllListeners();
  _closeCredit->onClick.AddListener([this] {
    _cueSource.Play(kSE_UI_PUSH);
    _isCreditClosed = true;
  });
}

// The close button only raises the flag, and the page is hidden here, outside the button's own
// click handling. The flag is cleared first, so one press hides the page once.
void OptionUI::OnUpdate() {
  if (!_isCreditClosed) return;
  _isCreditClosed = false;
  if (_creditGroup) _creditGroup->SetVisible(false, false, false);
}

}  // namespace rw
