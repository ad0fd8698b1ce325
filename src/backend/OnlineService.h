// The game's one connection to the ranking backend: the settings, the Parse client, and — with no
// server configured — the ranking server's core started in-process on 127.0.0.1 with its SQLite file
// in the save folder, so the online features work offline as a ranking of this device.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backend/OnlineSettings.h"
#include "backend/ParseClient.h"

namespace rw {

class RankingServer;

class OnlineService {
 public:
  static constexpr const char* kEmbeddedDatabaseName = "ringwash-ranking.db";

  static OnlineService& Instance();

  // Reads the settings file in the save folder; a non-empty serverUrlOverride (the --server option)
  // wins over the file. Takes effect at the next Client() call; ends an earlier connection.
  void Configure(const std::filesystem::path& saveFolder, const std::string& serverUrlOverride = {});
  // The client, created (and the embedded server started) on first use.
  ParseClient& Client();
  // Main thread, once per frame before the components update.
  void DeliverFinished();
  // Headless runs: each frame first waits for the answers to every request made before it, so an
  // answer always arrives one frame after its request and a script replays the same run.
  void SetLockstep(bool lockstep) { _lockstep = lockstep; }
  // Stops the client and the embedded server (end of the program, tests).
  void Shutdown();

  const OnlineSettings& Settings() const { return _settings; }
  const std::filesystem::path& SaveFolder() const { return _saveFolder; }
  bool IsEmbedded() const { return _embedded != nullptr; }
  // Requests sent and not yet delivered (none before the client is first used).
  bool HasPendingRequests() const { return _client && _client->PendingCount() > 0; }

  ~OnlineService();

 private:
  OnlineService() = default;
  // The embedded server's URL, or an unusable one (every request then fails with a clear message).
  std::string StartEmbedded();

  OnlineSettings _settings;
  std::filesystem::path _saveFolder = ".";
  std::unique_ptr<ParseClient> _client;
  std::unique_ptr<RankingServer> _embedded;
  bool _lockstep = false;
};

}  // namespace rw
