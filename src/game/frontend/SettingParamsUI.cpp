// Tuning panel handlers.
#include "game/frontend/SettingParamsUI.h"

#include <cmath>
#include <string>

#include "engine/NumberText.h"
#include "engine/World.h"
#include "game/controller/SUniqueGameController.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

namespace rw {

// Connects the tuning sliders to the parameters held by the game controller. OnCreate loads the
// controller's values into the controls and fills the value texts; after that each slider handler
// shows its value through Show, and those with a float parameter also store it through Write. The
// bullet count and the bullet switch have handlers of their own, as their fields are not floats.
// Without a controller the texts still work and nothing is stored.
std::string SettingParamsUI::ValueText(float value) {
  return NumberText::Shortest(value);
}

// The field comes as a function that returns a reference, so the controller is looked up at each
// change and no pointer into it is kept. The handlers' lambdas must stay free of captures, or they
// no longer convert to this plain function pointer.
void SettingParamsUI::Write(const UiSlider* slider, UiText* text, float& (*field)(SUniqueGameController&)) {
  const float value = Show(slider, text);
  if (SUniqueGameController* game = SUniqueGameController::Instance()) field(*game) = value;
}

// A missing slider counts as 0 and a missing text is skipped; the value is returned either way.
float SettingParamsUI::Show(const UiSlider* slider, UiText* text) {
  const float value = slider ? slider->Value() : 0;
  if (text) text->SetText(ValueText(value));
  return value;
}

void SettingParamsUI::OnCreate() {
  if (const SUniqueGameController* game = SUniqueGameController::Instance()) {
    const auto& p = game->_playerParam;
    const auto& e = game->_enemyParam;
    // The values are set without notifying, so loading them does not send them straight back to
    // the controller. The bullet count is cast because all pairs in a braced list must have the
    // same type.
    for (auto [slider, value] :
         {std::pair{_playerLoopSpeed, p._newLoopSpeed}, std::pair{_playerLoopSpeedFast, p._newLoopSpeedFast},
          std::pair{_playerLoopSpeedInfection, p._loopSpeedInfection}, std::pair{_playerStaminaMax, p._staminaMax},
          std::pair{_enemyBaseCreateSeconds, e._baseCreateSecond}, std::pair{_enemyPathSpeed, e._pathSpeed},
          std::pair{_enemyBulletNums, static_cast<float>(e._reserveBulletNums)}, std::pair{_enemySpeed, e._speed},
          std::pair{_enemyBulletSpeed, e._bulletSpeed}, std::pair{_enemyDecayTime, e._decayTime}})
      if (slider) slider->SetValueWithoutNotify(value);
    if (_enemyIsBulletHitGameOver) _enemyIsBulletHitGameOver->SetIsOnWithoutNotify(e._isBulletHitGameOver);
  }
  // A second pass is needed because the silent setting above leaves the texts alone. It reads the
  // sliders themselves, so it also covers the timer, which has no value in the first list, and the
  // case of no controller.
  for (auto [slider, text] :
       {std::pair{_timer, _timerValue}, std::pair{_playerLoopSpeed, _playerLoopSpeedValue},
        std::pair{_playerLoopSpeedFast, _playerLoopSpeedFastValue},
        std::pair{_playerLoopSpeedInfection, _playerLoopSpeedInfectionValue},
        std::pair{_playerStaminaMax, _playerStaminaMaxValue},
        std::pair{_enemyBaseCreateSeconds, _enemyBaseCreateSecondsValue},
        std::pair{_enemyPathSpeed, _enemyPathSpeedValue}, std::pair{_enemyBulletNums, _enemyBulletNumsValue},
        std::pair{_enemySpeed, _enemySpeedValue}, std::pair{_enemyBulletSpeed, _enemyBulletSpeedValue},
        std::pair{_enemyDecayTime, _enemyDecayTimeValue}})
    if (slider) Show(slider, text);
}

void SettingParamsUI::OnValueChanged_Timer() { Show(_timer, _timerValue); }

void SettingParamsUI::OnValueChanged_PlayerLoopSpeed() {
  Write(_playerLoopSpeed, _playerLoopSpeedValue,
        [](SUniqueGameController& g) -> float& { return g._playerParam._newLoopSpeed; });
}
void SettingParamsUI::OnValueChanged_PlayerLoopSpeedFast() {
  Write(_playerLoopSpeedFast, _playerLoopSpeedFastValue,
        [](SUniqueGameController& g) -> float& { return g._playerParam._newLoopSpeedFast; });
}
void SettingParamsUI::OnValueChanged_PlayerLoopSpeedInfection() {
  Write(_playerLoopSpeedInfection, _playerLoopSpeedInfectionValue,
        [](SUniqueGameController& g) -> float& { return g._playerParam._loopSpeedInfection; });
}
void SettingParamsUI::OnValueChanged_PlayerStaminaMax() {
  Write(_playerStaminaMax, _playerStaminaMaxValue,
        [](SUniqueGameController& g) -> float& { return g._playerParam._staminaMax; });
}
void SettingParamsUI::OnValueChanged_EnemyBaseCreateSeconds() {
  Write(_enemyBaseCreateSeconds, _enemyBaseCreateSecondsValue,
        [](SUniqueGameController& g) -> float& { return g._enemyParam._baseCreateSecond; });
}
void SettingParamsUI::OnValueChanged_EnemyPathSpeed() {
  Write(_enemyPathSpeed, _enemyPathSpeedValue,
        [](SUniqueGameController& g) -> float& { return g._enemyParam._pathSpeed; });
}
void SettingParamsUI::OnValueChanged_EnemySpeed() {
  Write(_enemySpeed, _enemySpeedValue, [](SUniqueGameController& g) -> float& { return g._enemyParam._speed; });
}
void SettingParamsUI::OnValueChanged_EnemyBulletSpeed() {
  Write(_enemyBulletSpeed, _enemyBulletSpeedValue,
        [](SUniqueGameController& g) -> float& { return g._enemyParam._bulletSpeed; });
}
void SettingParamsUI::OnValueChanged_EnemyDecayTime() {
  Write(_enemyDecayTime, _enemyDecayTimeValue,
        [](SUniqueGameController& g) -> float& { return g._enemyParam._decayTime; });
}

// Write cannot be used here because it needs a float field and this one is an int. The text keeps
// the slider's own value while the stored count is rounded up: at 3.2 the text reads 3.2 and the
// controller gets 4.
void SettingParamsUI::OnValueChanged_EnemyBulletNmus() {
  const float value = Show(_enemyBulletNums, _enemyBulletNumsValue);
  if (SUniqueGameController* game = SUniqueGameController::Instance())
    game->_enemyParam._reserveBulletNums = static_cast<int>(std::ceil(value));
}

void SettingParamsUI::OnValueChanged_EnemyIsBulletHitGameOver() {
  if (SUniqueGameController* game = SUniqueGameController::Instance())
    game->_enemyParam._isBulletHitGameOver = _enemyIsBulletHitGameOver->IsOn();
}

// No values are gathered here, since the handlers have already stored each change as it was made.
void SettingParamsUI::OnClickGameStart() { GetWorld().LoadScene("TestLevel"); }

}  // namespace rw
