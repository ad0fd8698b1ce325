// The platform's per-user folder for the game's saved data.
#pragma once

#include <string>

namespace rw {

class PrefPath {
 public:
  // Created if missing; empty, with the platform's reason in `error`, when it has none. The caller
  // reports it: the platform layer writes no log of its own.
  static std::string Get(std::string& error);
};

}  // namespace rw
