// The run's listeners and its seed.
#include "game/controller/RunEvents.h"

#include <chrono>
#include <utility>

#include "engine/Random.h"
#include "game/controller/LaunchSettings.h"
#include "game/controller/SUniqueGameController.h"

namespace rw {
namespace {
// Holds the app's listeners, its recorder and two ticket slots in file-level state. An offered
// ticket waits in the first slot until NextChallengeSeed moves it to the run's slot, where it
// stays until it is spent, the next seed is asked for, or new listeners are set.
RunEvents::StartListener s_onStart;
RunEvents::OverListener s_onOver;
RunEvents::Recording s_recording;
std::optional<RunEvents::Ticket> s_offeredTicket;
std::optional<RunEvents::Ticket> s_runTicket;

uint32_t ClockMillisecond() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // The remainder keeps the seed in 0 to 999: 1,234,567 ms gives 567.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}
}  // namespace

void RunEvents::SetListeners(StartListener onStart, OverListener onOver) {
  s_onStart = std::move(onStart);
  s_onOver = std::move(onOver);
  s_offeredTicket.reset();
  s_runTicket.reset();
}

void RunEvents::SetRecording(Recording recording) { s_recording = std::move(recording); }

const RunEvents::Recording& RunEvents::CurrentRecording() { return s_recording; }

void RunEvents::OfferTicket(Ticket ticket) { s_offeredTicket = std::move(ticket); }

const std::optional<RunEvents::Ticket>& RunEvents::RunTicket() { return s_runTicket; }

void RunEvents::SpendRunTicket() { s_runTicket.reset(); }

uint32_t RunEvents::NextChallengeSeed() {
  // Emptying the offer lets a ticket seed one run only; with no offer, this also drops the
  // previous run's ticket.
  s_runTicket = std::exchange(s_offeredTicket, std::nullopt);
  const auto launchSeed = LaunchSettings::TakeLaunchSeed();
  if (s_runTicket) return s_runTicket->seed;
  if (launchSeed) return *launchSeed;
  if (!LaunchSettings::Get().headless) return ClockMillisecond();
  // Two draws of 16 bits: the generator's full range.
  const auto high = static_cast<uint32_t>(Random::Range(0, 1 << 16));
  // The high half is drawn in its own statement because C++ leaves the operand order of | open,
  // and a replay needs the same order. Draws of 1 then 2 give 65538.
  return high << 16 | static_cast<uint32_t>(Random::Range(0, 1 << 16));
}

bool RunEvents::LeftHanded() {
  // Tests whether a value is present, so a forced false still overrides a saved true.
  if (const auto forced = LaunchSettings::Get().leftHanded) return *forced;
  SUniqueGameController* game = SUniqueGameController::Instance();
  return game && game->Save().LeftHanded();
}

int RunEvents::Language() {
  if (const auto forced = LaunchSettings::Get().language) return *forced;
  SUniqueGameController* game = SUniqueGameController::Instance();
  // Without a controller the result is 0, Localize's Japanese.
  return game ? game->_currentSaveData->_language : 0;
}

void RunEvents::Started(const Start& start) {
  if (s_onStart) s_onStart(start);
}

void RunEvents::Over(int64_t score) {
  if (s_onOver) s_onOver(score);
}

}  // namespace rw
