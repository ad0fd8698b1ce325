// The input boundary of a recorded run: the platform events that reach the simulation as run-record
// inputs, and those inputs back as events. A live run feeds the simulation the event made back from
// its input, so it plays exactly as its record replays.
#pragma once

#include <optional>

#include "platform/PlatformEvent.h"
#include "replay/RunRecord.h"

namespace rw::RunInputs {

// False for events the simulation never sees or that change nothing in it (quit, text, key
// repeats, buttons it has no use for). Positions become fractions of the screen width x height.
bool FromEvent(const PlatformEvent& event, int screenWidth, int screenHeight, RunInput& out);
// The event that plays `input` on a screen of that size; none for the game's own answers (continues,
// advert results), which no platform event carries.
std::optional<PlatformEvent> ToEvent(const RunInput& input, int screenWidth, int screenHeight);

}  // namespace rw::RunInputs
