// The ranking server's core run in the game's process on 127.0.0.1 (the desktop program's offline
// ranking). Install() hands its starter to the online service.
#pragma once

#include "backend/LocalServer.h"

namespace rw {

class EmbeddedRankingServer {
 public:
  static void Install();
};

}  // namespace rw
