// The run's listeners and its seed.
#include "game/controller/RunEvents.h"

#include <chrono>

#include "engine/Random.h"
#include "game/controller/LaunchSettings.h"
#include "game/controller/SUniqueGameController.h"

namespace rw {
namespace {
RunEvents::StartListener s_onStart;
RunEvents::OverListener s_onOver;

uint32_t ClockMillisecond() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}
}  // namespace

void RunEvents::SetListeners(StartListener onStart, OverListener onOver) {
  s_onStart = std::move(onStart);
  s_onOver = std::move(onOver);
}

uint32_t RunEvents::NextChallengeSeed() {
  if (const auto seed = LaunchSettings::TakeLaunchSeed()) return *seed;
  if (!LaunchSettings::Get().headless) return ClockMillisecond();
  // Two draws of 16 bits: the generator's full range.
  const auto high = static_cast<uint32_t>(Random::Range(0, 1 << 16));
  return high << 16 | static_cast<uint32_t>(Random::Range(0, 1 << 16));
}

bool RunEvents::LeftHanded() {
  if (const auto forced = LaunchSettings::Get().leftHanded) return *forced;
  SUniqueGameController* game = SUniqueGameController::Instance();
  return game && game->Save().LeftHanded();
}

int RunEvents::Language() {
  if (const auto forced = LaunchSettings::Get().language) return *forced;
  SUniqueGameController* game = SUniqueGameController::Instance();
  return game ? game->_currentSaveData->_language : 0;
}

void RunEvents::Started(const Start& start) {
  if (s_onStart) s_onStart(start);
}

void RunEvents::Over(int64_t score) {
  if (s_onOver) s_onOver(score);
}

}  // namespace rw
