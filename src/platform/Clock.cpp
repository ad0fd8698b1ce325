// The real-time clock.
#include "platform/Clock.h"

#include <chrono>

namespace rw {

namespace {
// Measures seconds from this start point, set at static initialisation, on a steady clock.
const auto s_start = std::chrono::steady_clock::now();
}

double Clock::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - s_start).count();
}

}  // namespace rw
