// A recorded input as the platform event it was: positions from fractions of the drawable back to
// its pixels. Continues and advert outcomes are the game's own, not the platform's.
#pragma once

#include <optional>

#include "platform/PlatformEvent.h"
#include "replay/RunRecord.h"

namespace rw {

// The event to feed the frame, or nothing for an input that is no platform event.
std::optional<PlatformEvent> RecordedPlatformEvent(const RunInput& input, int drawableWidth, int drawableHeight);

}  // namespace rw
