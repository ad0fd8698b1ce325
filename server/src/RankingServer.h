// RankingServer: the ranking backend as a library — a Parse-REST-compatible HTTP service over a
// RankingStore. The ringwash-server program and the game (for offline play) both embed it.
#pragma once

#include <memory>

#include "ServerConfig.h"

namespace rw {

class RankingServer {
public:
  explicit RankingServer(ServerConfig config);
  ~RankingServer();  // stops first
  RankingServer(const RankingServer&) = delete;
  RankingServer& operator=(const RankingServer&) = delete;

  // Opens and migrates the store, binds and serves on background threads; returns the bound
  // port (useful with port 0). Throws std::runtime_error when a setting, the store or the
  // address fails.
  int Start();
  // Drains: stops accepting, answers every request already begun (with "Connection: close"),
  // closes idle connections, and returns when they are all gone (or http.drain_timeout_ms passed).
  void Stop();

private:
  class Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace rw
