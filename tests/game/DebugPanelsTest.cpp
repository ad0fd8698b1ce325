// The developer panels: what each control writes into the controller, the values they open with,
// the F1 key cycling the pages, and their absence from release runs without --debug.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameSetup.h"
#include "game/controller/SUniqueGameController.h"
#include "game/frontend/DebugOptionUI.h"
#include "game/frontend/DebugPanels.h"
#include "game/frontend/SettingParamsUI.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

namespace rw {
namespace {

// Builds a world holding one game controller object and its developer panels, with the debug
// setting on for the length of each test. A test sets controller fields, opens a page, moves that
// page's controls and reads the fields back through the game pointer. Both pointers refer to
// components living in the world member, so they are good only as long as it is. The launch
// settings are shared by the whole process, so they are saved first and put back in TearDown.
class DebugPanelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    _saved = LaunchSettings::Get();
    GameSettings debug = _saved;
    debug.debug = true;
    // Must come before Ensure, which returns null in release builds while the debug setting is
    // off.
    LaunchSettings::Configure(debug);
    {
      World::CreationBatch batch(world);
      SceneObject& o = world.CreateObject("GameController");
      o.AddComponent<SGameController>();
      game = &o.AddComponent<SUniqueGameController>();
    }
    panels = DebugPanels::Ensure(world);
    ASSERT_NE(panels, nullptr);
  }
  // GoogleTest runs this even when an ASSERT in SetUp fails, so the debug setting does not leak
  // into later tests.
  void TearDown() override { LaunchSettings::Configure(_saved); }
  // Runs one world step, with F1 held during it if asked. The release gets an input frame of its
  // own after the step, so the key is up again and the next call counts as a new press.
  void Frame(bool pressF1 = false) {
    Input& input = world.GetInput();
    input.BeginFrame();
    if (pressF1) input.OnKey(Input::Key::F1, true);
    input.EndFrame();
    world.Step();
    input.BeginFrame();
    if (pressF1) input.OnKey(Input::Key::F1, false);
    input.EndFrame();
  }

  World world;
  SUniqueGameController* game = nullptr;
  DebugPanels* panels = nullptr;

 private:
  GameSettings _saved;
};

TEST_F(DebugPanelsTest, OptionsOpenWithTheControllersValuesAndWriteEachChange) {
  game->_isAllStageOpen = true;
  game->_startStageIdx = 4;
  panels->Open(DebugPanels::Page::Options);
  Frame();
  DebugOptionUI* ui = panels->Options();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(ui->_isPlayerInvinsible->IsOn());
  EXPECT_TRUE(ui->_isAllStageOpen->IsOn());
  EXPECT_FLOAT_EQ(ui->_startStageIdx->Value(), 4);

  // No frame runs between a change and its check: the controls must write to the controller within
  // the setter call.
  ui->_isPlayerInvinsible->SetIsOn(true);
  ui->_isAllStageOpen->SetIsOn(false);
  EXPECT_TRUE(game->_isPlayerInvincible);
  EXPECT_FALSE(game->_isAllStageOpen);
  // The slider gives a float but the field is a whole number, and the fraction is dropped, not
  // rounded to nearest: 1.9 gives 1 and 25.99 gives 25. The label shows the stored number.
  for (auto [value, written] : {std::pair{1.9f, 1}, std::pair{0.2f, 0}, std::pair{25.99f, 25}}) {
    ui->_startStageIdx->SetValue(value);
    EXPECT_EQ(game->_startStageIdx, written) << value;
    EXPECT_EQ(ui->startStageIdxValue->Text(), std::to_string(written));
  }
}

TEST_F(DebugPanelsTest, TuningOpensWithTheControllersValuesAndWritesEachSliderIntoItsField) {
  game->_playerParam._staminaMax = 3;
  game->_enemyParam._reserveBulletNums = 2;
  game->_enemyParam._isBulletHitGameOver = true;
  panels->Open(DebugPanels::Page::Tuning);
  SettingParamsUI* ui = panels->Tuning();
  ASSERT_NE(ui, nullptr);
  EXPECT_FLOAT_EQ(ui->_playerStaminaMax->Value(), 3);
  EXPECT_EQ(ui->_playerStaminaMaxValue->Text(), "3");
  EXPECT_FLOAT_EQ(ui->_enemyBulletNums->Value(), 2);
  EXPECT_TRUE(ui->_enemyIsBulletHitGameOver->IsOn());

  // References, so the field pointers in the table below look at the live controller, not at a
  // copy.
  auto& p = game->_playerParam;
  auto& e = game->_enemyParam;
  struct Case {
    UiSlider* slider;
    UiText* text;
    float value;
    const float* field;
  };
  // The values all differ, so a slider wired to a neighbour's field fails its own row.
  for (const Case& c :
       {Case{ui->_playerLoopSpeed, ui->_playerLoopSpeedValue, 0.25f, &p._newLoopSpeed},
        Case{ui->_playerLoopSpeedFast, ui->_playerLoopSpeedFastValue, 0.5f, &p._newLoopSpeedFast},
        Case{ui->_playerLoopSpeedInfection, ui->_playerLoopSpeedInfectionValue, 9.5f, &p._loopSpeedInfection},
        Case{ui->_playerStaminaMax, ui->_playerStaminaMaxValue, 4.5f, &p._staminaMax},
        Case{ui->_enemyBaseCreateSeconds, ui->_enemyBaseCreateSecondsValue, 1.5f, &e._baseCreateSecond},
        Case{ui->_enemyPathSpeed, ui->_enemyPathSpeedValue, 2.75f, &e._pathSpeed},
        Case{ui->_enemySpeed, ui->_enemySpeedValue, 6.5f, &e._speed},
        Case{ui->_enemyBulletSpeed, ui->_enemyBulletSpeedValue, 4.25f, &e._bulletSpeed},
        Case{ui->_enemyDecayTime, ui->_enemyDecayTimeValue, 12.5f, &e._decayTime}}) {
    c.slider->SetValue(c.value);
    EXPECT_FLOAT_EQ(*c.field, c.value) << c.slider->Object().Name();
    EXPECT_EQ(c.text->Text(), SettingParamsUI::ValueText(c.value)) << c.slider->Object().Name();
  }
  // Here the label keeps the slider's 4.2 while the field takes 5, unlike the stage index, whose
  // label follows the field.
  ui->_enemyBulletNums->SetValue(4.2f);
  EXPECT_EQ(e._reserveBulletNums, 5) << "rounded up";
  EXPECT_EQ(ui->_enemyBulletNumsValue->Text(), "4.2");
  ui->_enemyIsBulletHitGameOver->SetIsOn(false);
  EXPECT_FALSE(e._isBulletHitGameOver);

  // A copy this time, to hold the decay time of 12.5 left by the table above; a timer that wrote
  // its 120 there would show.
  const auto before = game->_enemyParam;
  ui->_timer->SetValue(120);
  EXPECT_EQ(ui->_timerValue->Text(), "120");
  EXPECT_EQ(game->_enemyParam._decayTime, before._decayTime) << "the timer writes nothing";
}

TEST_F(DebugPanelsTest, SliderValuesAreWrittenInTheirShortestForm) {
  struct Case {
    float value;
    const char* text;
  };
  // 4.2 has no exact float, so printing every digit would give a longer text; whole values carry
  // no decimal point.
  for (const Case& c : {Case{4.2f, "4.2"}, Case{5, "5"}, Case{0.25f, "0.25"}, Case{-1.5f, "-1.5"}, Case{0, "0"}})
    EXPECT_EQ(SettingParamsUI::ValueText(c.value), c.text);
}

TEST_F(DebugPanelsTest, F1CyclesOptionsTuningAndHidden) {
  for (DebugPanels::Page expected :
       {DebugPanels::Page::Options, DebugPanels::Page::Tuning, DebugPanels::Page::Hidden, DebugPanels::Page::Options}) {
    Frame(true);
    EXPECT_EQ(panels->Current(), expected);
    // A page's controls can be reached only while that page is open, so fetch them again after
    // each switch.
    EXPECT_EQ(panels->Options() != nullptr, expected == DebugPanels::Page::Options);
    EXPECT_EQ(panels->Tuning() != nullptr, expected == DebugPanels::Page::Tuning);
  }
  Frame();
  EXPECT_EQ(panels->Current(), DebugPanels::Page::Options) << "no key, no change";
}

// Stands outside the fixture, whose SetUp turns the debug setting on.
TEST(DebugPanelsReleaseTest, ReleaseRunsHaveNoPanelsWithoutTheDebugOption) {
#ifdef NDEBUG
  const GameSettings saved = LaunchSettings::Get();
  GameSettings plain = saved;
  plain.debug = false;
  LaunchSettings::Configure(plain);
  World world;
  EXPECT_EQ(DebugPanels::Ensure(world), nullptr);
  LaunchSettings::Configure(saved);
#else
  GTEST_SKIP() << "debug builds always have the panels";
#endif
}

}  // namespace
}  // namespace rw
