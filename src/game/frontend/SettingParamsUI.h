// The tuning panel: the player's and the enemies' tuning on sliders (and the bullet switch),
// each change written into the game controller at once, and a button that starts the play scene.
#pragma once

#include <string>

#include "engine/Component.h"

namespace rw {

class SUniqueGameController;
class UiSlider;
class UiText;
class UiToggle;

class SettingParamsUI : public Component {
 public:
  // Bound by the builder.
  UiSlider* _timer = nullptr;
  UiSlider* _playerLoopSpeed = nullptr;
  UiSlider* _playerLoopSpeedFast = nullptr;
  UiSlider* _playerLoopSpeedInfection = nullptr;
  UiSlider* _playerStaminaMax = nullptr;
  UiSlider* _enemyBaseCreateSeconds = nullptr;
  UiSlider* _enemyPathSpeed = nullptr;
  UiSlider* _enemyBulletNums = nullptr;
  UiSlider* _enemySpeed = nullptr;
  UiSlider* _enemyBulletSpeed = nullptr;
  UiSlider* _enemyDecayTime = nullptr;
  UiToggle* _enemyIsBulletHitGameOver = nullptr;
  UiText* _timerValue = nullptr;
  UiText* _playerLoopSpeedValue = nullptr;
  UiText* _playerLoopSpeedFastValue = nullptr;
  UiText* _playerLoopSpeedInfectionValue = nullptr;
  UiText* _playerStaminaMaxValue = nullptr;
  UiText* _enemyBaseCreateSecondsValue = nullptr;
  UiText* _enemyPathSpeedValue = nullptr;
  UiText* _enemyBulletNumsValue = nullptr;
  UiText* _enemySpeedValue = nullptr;
  UiText* _enemyBulletSpeedValue = nullptr;
  UiText* _enemyDecayTimeValue = nullptr;

  void OnValueChanged_Timer();
  void OnValueChanged_PlayerLoopSpeed();
  void OnValueChanged_PlayerLoopSpeedFast();
  void OnValueChanged_PlayerLoopSpeedInfection();
  void OnValueChanged_PlayerStaminaMax();
  void OnValueChanged_EnemyBaseCreateSeconds();
  void OnValueChanged_EnemyPathSpeed();
  // The slider value rounded up to a whole number of bullets.
  void OnValueChanged_EnemyBulletNmus();
  void OnValueChanged_EnemySpeed();
  void OnValueChanged_EnemyBulletSpeed();
  void OnValueChanged_EnemyDecayTime();
  void OnValueChanged_EnemyIsBulletHitGameOver();
  void OnClickGameStart();

  // A float in its shortest text form ("4.2", "5", "0.25").
  static std::string ValueText(float value);

 protected:
  // Sets every control to the controller's current value.
  void OnCreate() override;

 private:
  // Writes the slider's value into its text and returns it.
  static float Show(const UiSlider* slider, UiText* text);
  // Shows the slider's value and writes it into the controller's field.
  static void Write(const UiSlider* slider, UiText* text, float& (*field)(SUniqueGameController&));
};

}  // namespace rw
