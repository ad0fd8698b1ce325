// Game time through the engine's clock.
#include "game/controller/GameClock.h"

#include "engine/Time.h"

namespace rw {

// Passes each call straight to the engine's static time fields, keeping no copy, so a read returns
// whatever was written last.
void GameClock::SetScale(float scale) { Time::timeScale = scale; }
void GameClock::SetFixedStep(float seconds) { Time::fixedDeltaTime = seconds; }
float GameClock::Scale() { return Time::timeScale; }
float GameClock::FixedStep() { return Time::fixedDeltaTime; }
bool GameClock::IsFrozen() { return Time::timeScale == 0; }

}  // namespace rw
