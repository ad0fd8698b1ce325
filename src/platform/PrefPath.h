// The platform's per-user folder for the game's saved data.
#pragma once

#include <string>

namespace rw {

class PrefPath {
 public:
  // Created if missing; empty (with an error line) when the platform has none.
  static std::string Get();
};

}  // namespace rw
