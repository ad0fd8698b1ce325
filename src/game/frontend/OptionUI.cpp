// The options panel: a card of two volume rows, the language row, the data and credits buttons.
#include "game/frontend/OptionUI.h"

#include "audio/AudioMixer.h"
#include "audio/AudioSystem.h"
#include "audio/SoundControl.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/art/Palette.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/TagLookup.h"
#include "game/frontend/FrontendKit.h"
#include "game/frontend/LanguageSetting.h"
#include "game/frontend/Localize.h"
#include "game/frontend/LocalizedText.h"
#include "game/level/NoticeMessageUI.h"
#include "ui/UiButton.h"
#include "ui/UiCanvasGroup.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"

namespace rw {
namespace {

constexpr int kSE_UI_PUSH = 7;
constexpr const char* kCredits =
    "<size=64><b>Ringwash</b></size>\n\n"
    "<color=#5a6a94>Game design, code, art & sound</color>\n"
    "The Ringwash team\n\n"
    "<color=#5a6a94>Font</color>\n"
    "M PLUS 1 (SIL Open Font License)\n\n"
    "<color=#5a6a94>Built with</color>\n"
    "SDL2, Box2D, FreeType, Cairo\n"
    "SQLite, nlohmann/json, toml++\n"
    "cpp-httplib, libsodium";

UiButton& KeyedButton(SceneObject& parent, const char* name, const char* key, Color color, UiRect::Anchor anchor,
                      Vec2 at, Vec2 size) {
  UiButton& button = FrontendKit::BigButton(parent, name, "", color, anchor, at, size);
  button.label->Object().AddComponent<LocalizedText>(key);
  return button;
}

UiText& RowLabel(SceneObject& card, const char* key, float y) {
  UiText& text = FrontendKit::KeyedText(card, "Label", key, 52, Palette::kInk, UiRect::Anchor::Top, {-250, y},
                                        {340, 144});
  text.hAlign = Font::HAlign::Left;
  text.raycastTarget = false;
  return text;
}

}  // namespace

OptionUI& OptionUI::Create(SceneObject& canvas, TopMenu* topMenu) {
  World::CreationBatch batch(canvas.GetWorld());
  SceneObject& root = UiFactory::Group(canvas, "OptionUI", UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
  root.SetTag("GameUI");
  root.AddComponent<UiCanvasGroup>();
  UiImage& card = UiFactory::Panel(root, "Card", Palette::kWhite, UiRect::Anchor::Center, {0, -150}, {940, 1200});
  SceneObject& c = card.Object();
  auto& option = root.AddComponent<OptionUI>();

  RowLabel(c, "SEVolume", -60);
  option._seVolumeSlider = &UiFactory::Slider(c, "SESlider", UiRect::Anchor::Top, {170, -60}, 480);
  RowLabel(c, "BGMVolume", -230);
  option._bgmVolumeSlider = &UiFactory::Slider(c, "BGMSlider", UiRect::Anchor::Top, {170, -230}, 480);
  option._seVolumeSlider->onValueChanged.AddListener([&option](float v) { option.OnChangeSEVolume(v); });
  option._bgmVolumeSlider->onValueChanged.AddListener([&option](float v) { option.OnChangeBGMVoluime(v); });

  RowLabel(c, "Language", -400);
  auto& language = root.AddComponent<LanguageSetting>();
  language._topMenu = topMenu;
  language._labelRoots.push_back(&canvas);
  UiButton& ja = KeyedButton(c, "JapaneseButton", "LanguageJapanese", FrontendKit::kButtonColors[1],
                             UiRect::Anchor::Top, {-190, -560}, {380, 150});
  UiButton& en = KeyedButton(c, "EnglishButton", "LanguageEnglish", FrontendKit::kButtonColors[0], UiRect::Anchor::Top,
                             {210, -560}, {380, 150});
  ja.onClick.AddListener([&language] { language.OnPressJapaneseButton(); });
  en.onClick.AddListener([&language] { language.OnPressEnglishButton(); });

  option._deleteSaveDataButton = &KeyedButton(c, "DeleteDataButton", "DeleteData", Palette::kRedVirus,
                                              UiRect::Anchor::Top, {0, -790}, {780, 160});
  UiButton& credit = KeyedButton(c, "CreditButton", "Credit", FrontendKit::kButtonColors[3], UiRect::Anchor::Top,
                                 {0, -1000}, {780, 160});
  credit.onClick.AddListener([&option] { option.OnClickCredit(); });

  // The credits page covers the panel; it lets touches through while transparent.
  SceneObject& page = UiFactory::Group(canvas, "Credits", UiRect::Anchor::Stretch, {0, 0}, {0, 0}).Object();
  option._creditGroup = &page.AddComponent<UiCanvasGroup>();
  UiImage& dim = UiFactory::Image(page, "Dim", nullptr, Palette::Alpha(Palette::kInk, 0.45f), UiRect::Anchor::Stretch,
                                  {0, 0}, {0, 0});
  dim.GetRect()->fillScreen = true;
  UiImage& sheet = UiFactory::Panel(page, "Sheet", Palette::kWhite, UiRect::Anchor::Center, {0, 0}, {940, 1300});
  UiText& credits = UiFactory::Text(sheet.Object(), "Text", kCredits, 46, Palette::kInk, UiRect::Anchor::Top,
                                    {0, -80}, {840, 900});
  credits.raycastTarget = false;
  option._closeCredit = &KeyedButton(sheet.Object(), "CloseCreditButton", "Close", FrontendKit::kBackColor,
                                     UiRect::Anchor::Bottom, {0, 70}, {520, 160});
  return option;
}

void OptionUI::OnCreate() {
  _noticeMessageUI = TagLookup::FindWithTag<NoticeMessageUI>("GameUI");
  _group = Object().GetComponent<UiCanvasGroup>();
  Hide();
  if (_deleteSaveDataButton) _deleteSaveDataButton->onClick.AddListener([this] { OnClickDeleteSaveData(); });
  if (_creditGroup) _creditGroup->SetVisible(false, false, false);
}

void OptionUI::Show() {
  if (_group) _group->SetVisible(true, true, true);
  if (SUniqueGameController* controller = SUniqueGameController::Instance()) {
    if (_seVolumeSlider) _seVolumeSlider->SetValueWithoutNotify(controller->_currentSaveData->_seVolume);
    if (_bgmVolumeSlider) _bgmVolumeSlider->SetValueWithoutNotify(controller->_currentSaveData->_bgmVolume);
  }
}

void OptionUI::Hide() {
  if (_group) _group->SetVisible(false, false, false);
}

bool OptionUI::IsShown() const { return _group && _group->alpha > 0; }
bool OptionUI::IsCreditShown() const { return _creditGroup && _creditGroup->alpha > 0; }

void OptionUI::SetVolume(AudioMixer& mixer, std::string_view groupName, float value) {
  if (AudioSystem* audio = AudioSystem::Current()) SoundControl::SetVolume(*audio, mixer, groupName, value);
}

void OptionUI::SetVolume(std::string_view groupName, float value) {
  if (AudioSystem* audio = AudioSystem::Current()) SoundControl::SetVolume(*audio, groupName, value);
}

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

void OptionUI::OnClickDeleteSaveData() {
  _cueSource.Play(kSE_UI_PUSH);
  if (!_noticeMessageUI) return;
  _noticeMessageUI->Show(Localize::GetText("Text_DeleteData"), NoticeMessageUI::Type::YNButton);
  _noticeMessageUI->_onYesButton = [this] {
    if (SUniqueGameController* controller = SUniqueGameController::Instance()) controller->DeleteSaveData();
    Show();  // the sliders show the fresh record's volumes
    _noticeMessageUI->Hide();
  };
  _noticeMessageUI->_onNoButton = [this] { _noticeMessageUI->Hide(); };
}

void OptionUI::OnClickCredit() {
  _cueSource.Play(kSE_UI_PUSH);
  if (_creditGroup) _creditGroup->SetVisible(true, true, true);
  if (!_closeCredit) return;
  _closeCredit->onClick.RemoveAllListeners();
  _closeCredit->onClick.AddListener([this] {
    _cueSource.Play(kSE_UI_PUSH);
    _isCreditClosed = true;
  });
}

void OptionUI::OnUpdate() {
  if (!_isCreditClosed) return;
  _isCreditClosed = false;
  if (_creditGroup) _creditGroup->SetVisible(false, false, false);
}

}  // namespace rw
