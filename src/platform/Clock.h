// The real-time clock: monotonic seconds since the program started. Only the frame loop reads it.
#pragma once

namespace rw {

class Clock {
 public:
  static double Now();
};

}  // namespace rw
