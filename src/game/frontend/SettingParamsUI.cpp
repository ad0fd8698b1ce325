// Tuning panel handlers.
#include "game/frontend/SettingParamsUI.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/World.h"
#include "game/controller/SUniqueGameController.h"
#include "ui/UiSlider.h"
#include "ui/UiText.h"
#include "ui/UiToggle.h"

namespace rw {
namespace {

void Set(UiSlider* slider, UiText* text, float value) {
  if (!slider) return;
  slider->SetValueWithoutNotify(value);
  if (text) text->SetText(SettingParamsUI::ValueText(slider->Value()));
}

}  // namespace

std::string SettingParamsUI::ValueText(float value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc{} ? std::string(buffer, end) : std::string("?");
}

void SettingParamsUI::Write(const UiSlider* slider, UiText* text, float& (*field)(SUniqueGameController&)) {
  const float value = Show(slider, text);
  if (SUniqueGameController* game = SUniqueGameController::Instance()) field(*game) = value;
}

float SettingParamsUI::Show(const UiSlider* slider, UiText* text) {
  const float value = slider ? slider->Value() : 0;
  if (text) text->SetText(ValueText(value));
  return value;
}

void SettingParamsUI::OnCreate() {
  const SUniqueGameController* game = SUniqueGameController::Instance();
  if (!game) return;
  const auto& p = game->_playerParam;
  const auto& e = game->_enemyParam;
  Set(_playerLoopSpeed, _playerLoopSpeedValue, p._loopSpeed);
  Set(_playerLoopSpeedFast, _playerLoopSpeedFastValue, p._loopSpeedFast);
  Set(_playerLoopSpeedInfection, _playerLoopSpeedInfectionValue, p._loopSpeedInfection);
  Set(_playerStaminaMax, _playerStaminaMaxValue, p._staminaMax);
  Set(_enemyBaseCreateSeconds, _enemyBaseCreateSecondsValue, e._baseCreateSecond);
  Set(_enemyPathSpeed, _enemyPathSpeedValue, e._pathSpeed);
  Set(_enemyBulletNums, _enemyBulletNumsValue, static_cast<float>(e._reserveBulletNums));
  Set(_enemySpeed, _enemySpeedValue, e._speed);
  Set(_enemyBulletSpeed, _enemyBulletSpeedValue, e._bulletSpeed);
  Set(_enemyDecayTime, _enemyDecayTimeValue, e._decayTime);
  if (_timer && _timerValue) _timerValue->SetText(ValueText(_timer->Value()));
  if (_enemyIsBulletHitGameOver) _enemyIsBulletHitGameOver->SetIsOnWithoutNotify(e._isBulletHitGameOver);
}

void SettingParamsUI::OnValueChanged_Timer() { Show(_timer, _timerValue); }

void SettingParamsUI::OnValueChanged_PlayerLoopSpeed() {
  Write(_playerLoopSpeed, _playerLoopSpeedValue,
        [](SUniqueGameController& g) -> float& { return g._playerParam._loopSpeed; });
}
void SettingParamsUI::OnValueChanged_PlayerLoopSpeedFast() {
  Write(_playerLoopSpeedFast, _playerLoopSpeedFastValue,
        [](SUniqueGameController& g) -> float& { return g._playerParam._loopSpeedFast; });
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

void SettingParamsUI::OnValueChanged_EnemyBulletNmus() {
  const float value = Show(_enemyBulletNums, _enemyBulletNumsValue);
  if (SUniqueGameController* game = SUniqueGameController::Instance())
    game->_enemyParam._reserveBulletNums = static_cast<int>(std::ceil(value));
}

void SettingParamsUI::OnValueChanged_EnemyIsBulletHitGameOver() {
  if (SUniqueGameController* game = SUniqueGameController::Instance())
    game->_enemyParam._isBulletHitGameOver = _enemyIsBulletHitGameOver->IsOn();
}

void SettingParamsUI::OnClickGameStart() { GetWorld().LoadScene("TestLevel"); }

}  // namespace rw
