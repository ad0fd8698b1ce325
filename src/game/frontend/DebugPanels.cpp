// Building the developer panels' pages and switching between them.
#include "game/frontend/DebugPanels.h"

#include <filesystem>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneData.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "game/controller/LaunchSettings.h"
#include "game/art/Palette.h"
#include "game/frontend/DebugOptionUI.h"
#include "game/controller/Localize.h"
#include "game/frontend/SettingParamsUI.h"
#include "game/player/MouseAndTouchInputUtil.h"
#include "platform/DataRoot.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiFactory.h"
#include "ui/UiImage.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

namespace rw {
namespace {

using Anchor = UiRect::Anchor;

// Builds two developer pages on a canvas that outlives scene changes, and lets F1 step through
// them. Ensure creates the component once per world, with s_live pointing to the current one, and
// OnCreate loads the slider ranges before a page can need them. Open tears down the page on show
// and builds the next from scratch, so a page starts from the controller's values and not from old
// controls. Row places the labels and controls, and listeners pass each change on to DebugOptionUI
// or SettingParamsUI.
DebugPanels* s_live = nullptr;

constexpr float kRowHeight = 118;
constexpr float kFirstRowY = -190;

std::filesystem::path DataFile() {
  return DataRoot::Data() / "scenes" / "DebugPanels.toml";
}

// Each key is paired with the field it fills, so a new range needs an entry here as well as a
// field in Ranges.
void ReadRanges(DebugPanels::Ranges& r) {
  SceneData s(DataFile());
  for (auto [key, range] :
       {std::pair{"startStageIdx", &r.startStageIdx}, std::pair{"timer", &r.timer},
        std::pair{"playerLoopSpeed", &r.playerLoopSpeed}, std::pair{"playerLoopSpeedFast", &r.playerLoopSpeedFast},
        std::pair{"playerLoopSpeedInfection", &r.playerLoopSpeedInfection},
        std::pair{"playerStaminaMax", &r.playerStaminaMax},
        std::pair{"enemyBaseCreateSeconds", &r.enemyBaseCreateSeconds}, std::pair{"enemyPathSpeed", &r.enemyPathSpeed},
        std::pair{"enemyBulletNums", &r.enemyBulletNums}, std::pair{"enemySpeed", &r.enemySpeed},
        std::pair{"enemyBulletSpeed", &r.enemyBulletSpeed}, std::pair{"enemyDecayTime", &r.enemyDecayTime}})
    s.Read("ranges", key, *range);
  // Errors in the file end up as warnings; the panel carries on with whatever the ranges then
  // hold.
  for (const std::string& error : s.Errors()) Log::Warning(error);
}

// One labelled row of a page: the label on the left, the control placed by the caller.
struct Row {
  SceneObject& page;
  int index;
  // Positions run down from the top anchor: row 0 is at -190 and row 2 at -190 - 236 = -426.
  float Y() const { return kFirstRowY - kRowHeight * static_cast<float>(index); }
  // The key serves twice: to look up the text shown and, with "Label" added, to name the object.
  void Label(const char* key) const {
    UiText& label = UiFactory::Text(page, std::string(key) + "Label", Localize::GetText(key), 40, Palette::kInk,
                                    Anchor::Top, {-265, Y()}, {400, kRowHeight});
    label.hAlign = Font::HAlign::Left;
  }
  // The range gives its minimum in x and its maximum in y; z is not used.
  UiSlider& Slider(const char* key, const char* name, Vec3 range) const {
    Label(key);
    UiSlider& slider = UiFactory::Slider(page, name, Anchor::Top, {160, Y() - 10}, 380);
    slider.minValue = range.x;
    slider.maxValue = range.y;
    return slider;
  }
  UiText& Value(const char* name) const {
    UiText& value = UiFactory::Text(page, name, "", 40, Palette::kInkSoft, Anchor::Top, {400, Y()}, {140, kRowHeight});
    value.hAlign = Font::HAlign::Right;
    return value;
  }
  UiToggle& Toggle(const char* key, const char* name) const {
    Label(key);
    return UiFactory::Toggle(page, name, Anchor::Top, {160, Y() - 10});
  }
};

}  // namespace

// A build with NDEBUG needs the debug launch setting; any other build has the panels switched on.
bool DebugPanels::IsEnabled() {
#ifdef NDEBUG
  return LaunchSettings::Get().debug;
#else
  return true;
#endif
}

// Returns null when the panels are disabled, so callers must check the result.
DebugPanels* DebugPanels::Ensure(World& world) {
  if (!IsEnabled()) return nullptr;
  // A panel from another world does not count: a new one is made, and its OnCreate takes over
  // s_live.
  if (s_live && &s_live->GetWorld() == &world) return s_live;
  UiCanvas& canvas = UiFactory::Canvas(world, kObjectName, kCanvasSortOrder);
  canvas.Object().KeepAcrossScenes();
  return &canvas.Object().AddComponent<DebugPanels>();
}

void DebugPanels::OnCreate() {
  s_live = this;
  ReadRanges(_ranges);
}

void DebugPanels::OnDestroy() {
  // A panel that has been replaced must not clear the pointer of its successor or release the taps
  // that one may be holding.
  if (s_live != this) return;
  s_live = nullptr;
  // Without this, a panel destroyed while open would leave the game's taps held.
  MouseAndTouchInputUtil::HoldTaps(false);
}

void DebugPanels::OnUpdate() {
  if (!GetWorld().GetInput().GetKeyDown(Input::Key::F1)) return;
  // Each press moves one place on: Hidden, Options, Tuning, then Hidden again.
  Open(_current == Page::Hidden ? Page::Options : _current == Page::Options ? Page::Tuning : Page::Hidden);
}

void DebugPanels::Open(Page page) {
  // The page's objects go with it, so the pointers to its option and tuning components are cleared
  // below.
  if (_page) _page->Destroy();
  _page = nullptr;
  _options = nullptr;
  _tuning = nullptr;
  _current = page;
  // An open panel covers the screen: its taps are its own.
  MouseAndTouchInputUtil::HoldTaps(page != Page::Hidden);
  World::CreationBatch batch(GetWorld());  // the panels read the controller once their controls are bound
  // Hidden matches neither test, so closing ends with no page and _page null.
  if (page == Page::Options) BuildOptions();
  if (page == Page::Tuning) BuildTuning();
}

// Returns the card, to which callers add their rows, while _page keeps the shade around it. The
// shade is the root, so destroying it removes the whole page.
SceneObject& DebugPanels::BuildPage(const char* titleKey, int rows) {
  UiImage& shade = UiFactory::Image(Object(), "Page", nullptr, Palette::Alpha(Palette::kInk, 0.45f), Anchor::Stretch,
                                    {0, 0}, {0, 0});
  shade.GetRect()->fillScreen = true;
  _page = &shade.Object();
  // Tall enough for the title, the rows and the buttons under them; a long page fills the screen.
  const float height = -kFirstRowY + kRowHeight * static_cast<float>(rows) + 260;
  // Opaque: the rows must read over a busy play field.
  const Color cardColor = Palette::Alpha(Palette::kUiPanel, 1);
  // Three rows need 190 + 354 + 260 = 804 and get a centred card of that height. Twelve need 190 +
  // 1416 + 260 = 1866, over the limit, and get the stretched card.
  UiImage& card = height < 1800 ? UiFactory::Panel(*_page, "Card", cardColor, Anchor::Center, {0, 0}, {1000, height})
                                : UiFactory::Panel(*_page, "Card", cardColor, Anchor::Stretch, {0, 0}, {-40, -60});
  SceneObject& page = card.Object();
  UiFactory::Text(page, "Title", Localize::GetText(titleKey), 64, Palette::kInk, Anchor::Top, {0, -40}, {900, 110});
  return page;
}

void DebugPanels::BuildOptions() {
  // The count sets the height of the card, so it must match the rows placed below.
  SceneObject& page = BuildPage("DebugOptionTitle", 3);
  // Added before its controls exist. The batch opened in Open holds back its OnStart; run at once,
  // it would find null pointers and fill nothing.
  DebugOptionUI& ui = page.AddComponent<DebugOptionUI>();
  _options = &ui;
  ui._isPlayerInvinsible = &Row{page, 0}.Toggle("DebugPlayerInvincible", "_isPlayerInvinsible");
  ui._isAllStageOpen = &Row{page, 1}.Toggle("DebugAllStageOpen", "_isAllStageOpen");
  ui._startStageIdx = &Row{page, 2}.Slider("DebugStartStageIdx", "_startStageIdx", _ranges.startStageIdx);
  ui.startStageIdxValue = &Row{page, 2}.Value("_startStageIdxValue");
  // Wired after the binding above, because the handlers use these pointers. Capturing ui by
  // reference works since it sits on the same page as the controls and goes with them.
  ui._isPlayerInvinsible->onValueChanged.AddListener([&ui](bool) { ui.OnToggleIsPlayerInvinsible(); });
  ui._isAllStageOpen->onValueChanged.AddListener([&ui](bool) { ui.OnToggleIsAllStageOpen(); });
  ui._startStageIdx->onValueChanged.AddListener([&ui](float) { ui.OnChangeStartStageIdx(); });
  UiFactory::Button(page, "DebugPanelClose", Localize::GetText("DebugPanelClose"), Palette::kUiAccent, Anchor::Bottom,
                    {0, 60}, {480, 150})
      .onClick.AddListener([this] { Open(Page::Hidden); });
}

void DebugPanels::BuildTuning() {
  // Eleven sliders from the table and the toggle after them.
  SceneObject& page = BuildPage("SettingParamsTitle", 12);
  SettingParamsUI& ui = page.AddComponent<SettingParamsUI>();
  _tuning = &ui;
  // One table entry per slider. The member pointers say which fields of SettingParamsUI to bind
  // and which handler to call, so a single loop can build and wire them all.
  struct SliderRow {
    const char* key;
    const char* name;
    const char* valueName;
    UiSlider* SettingParamsUI::*slider;
    UiText* SettingParamsUI::*value;
    Vec3 range;
    void (SettingParamsUI::*handler)();
  };
  const Ranges& r = _ranges;
  using S = SettingParamsUI;
  // The order here is the order on the page. A new entry also needs the row count passed to
  // BuildPage raised by one.
  const SliderRow rows[] = {
      {"SettingParamsTimer", "_timer", "_timerValue", &S::_timer, &S::_timerValue, r.timer, &S::OnValueChanged_Timer},
      {"SettingParamsPlayerLoopSpeed", "_playerLoopSpeed", "_playerLoopSpeedValue", &S::_playerLoopSpeed,
       &S::_playerLoopSpeedValue, r.playerLoopSpeed, &S::OnValueChanged_PlayerLoopSpeed},
      {"SettingParamsPlayerLoopSpeedFast", "_playerLoopSpeedFast", "_playerLoopSpeedFastValue",
       &S::_playerLoopSpeedFast, &S::_playerLoopSpeedFastValue, r.playerLoopSpeedFast,
       &S::OnValueChanged_PlayerLoopSpeedFast},
      {"SettingParamsPlayerLoopSpeedInfection", "_playerLoopSpeedInfection", "_playerLoopSpeedInfectionValue",
       &S::_playerLoopSpeedInfection, &S::_playerLoopSpeedInfectionValue, r.playerLoopSpeedInfection,
       &S::OnValueChanged_PlayerLoopSpeedInfection},
      {"SettingParamsPlayerStaminaMax", "_playerStaminaMax", "_playerStaminaMaxValue", &S::_playerStaminaMax,
       &S::_playerStaminaMaxValue, r.playerStaminaMax, &S::OnValueChanged_PlayerStaminaMax},
      {"SettingParamsEnemyBaseCreateSeconds", "_enemyBaseCreateSeconds", "_enemyBaseCreateSecondsValue",
       &S::_enemyBaseCreateSeconds, &S::_enemyBaseCreateSecondsValue, r.enemyBaseCreateSeconds,
       &S::OnValueChanged_EnemyBaseCreateSeconds},
      {"SettingParamsEnemyPathSpeed", "_enemyPathSpeed", "_enemyPathSpeedValue", &S::_enemyPathSpeed,
       &S::_enemyPathSpeedValue, r.enemyPathSpeed, &S::OnValueChanged_EnemyPathSpeed},
      {"SettingParamsEnemyBulletNums", "_enemyBulletNums", "_enemyBulletNumsValue", &S::_enemyBulletNums,
       &S::_enemyBulletNumsValue, r.enemyBulletNums, &S::OnValueChanged_EnemyBulletNmus},
      {"SettingParamsEnemySpeed", "_enemySpeed", "_enemySpeedValue", &S::_enemySpeed, &S::_enemySpeedValue,
       r.enemySpeed, &S::OnValueChanged_EnemySpeed},
      {"SettingParamsEnemyBulletSpeed", "_enemyBulletSpeed", "_enemyBulletSpeedValue", &S::_enemyBulletSpeed,
       &S::_enemyBulletSpeedValue, r.enemyBulletSpeed, &S::OnValueChanged_EnemyBulletSpeed},
      {"SettingParamsEnemyDecayTime", "_enemyDecayTime", "_enemyDecayTimeValue", &S::_enemyDecayTime,
       &S::_enemyDecayTimeValue, r.enemyDecayTime, &S::OnValueChanged_EnemyDecayTime},
  };
  int index = 0;
  for (const SliderRow& row : rows) {
    const Row at{page, index++};
    UiSlider& slider = at.Slider(row.key, row.name, row.range);
    // Writes through the member pointer: for the first entry this sets ui._timer.
    ui.*row.slider = &slider;
    ui.*row.value = &at.Value(row.valueName);
    // The handler is copied into the listener because the table is local and gone by the time a
    // slider moves.
    slider.onValueChanged.AddListener([&ui, handler = row.handler](float) { (ui.*handler)(); });
  }
  // After the loop index is 11, so the toggle lands just below the last slider, at -190 - 1298 =
  // -1488.
  ui._enemyIsBulletHitGameOver =
      &Row{page, index}.Toggle("SettingParamsEnemyIsBulletHitGameOver", "_enemyIsBulletHitGameOver");
  ui._enemyIsBulletHitGameOver->onValueChanged.AddListener(
      [&ui](bool) { ui.OnValueChanged_EnemyIsBulletHitGameOver(); });
  UiFactory::Button(page, "SettingParamsGameStart", Localize::GetText("SettingParamsGameStart"), Palette::kWater,
                    Anchor::BottomLeft, {60, 50}, {440, 150})
      .onClick.AddListener([this, &ui] {
        // Must come before Open, which destroys the page that ui belongs to.
        ui.OnClickGameStart();
        Open(Page::Hidden);
      });
  UiFactory::Button(page, "DebugPanelClose", Localize::GetText("DebugPanelClose"), Palette::kUiAccent,
                    Anchor::BottomRight, {-60, 50}, {440, 150})
      .onClick.AddListener([this] { Open(Page::Hidden); });
}

}  // namespace rw
