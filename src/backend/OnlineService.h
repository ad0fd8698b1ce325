// The game's one connection to the ranking backend: the settings, the Parse client, and — with no
// server configured — a local server (when the program installed a starter) with its SQLite file in
// the save folder, so the online features work offline as a ranking of this device.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "backend/LocalServer.h"
#include "backend/OnlineSettings.h"
#include "backend/ParseClient.h"

namespace rw {

class OnlineService {
 public:
  static constexpr const char* kEmbeddedDatabaseName = "ringwash-ranking.db";

  static OnlineService& Instance();

  // How to start the local server when no server is configured; without one, such a client's
  // requests fail with a clear message.
  void SetLocalServerStarter(LocalServerStarter starter) { _localServerStarter = std::move(starter); }

  // Reads the settings file in the save folder; a non-empty serverUrlOverride (the --server option)
  // wins over the file. Takes effect at the next Client() call; ends an earlier connection. An empty
  // folder is refused with an error (the defaults apply, and no local server starts): nothing lands
  // in the working folder.
  void Configure(const std::filesystem::path& saveFolder, const std::string& serverUrlOverride = {});
  // The client, created (and the embedded server started) on first use.
  ParseClient& Client();
  // Main thread, once per frame before the components update.
  void DeliverFinished();
  // Headless runs: each frame first waits for the answers to every request made before it, so an
  // answer always arrives one frame after its request and a script replays the same run.
  void SetLockstep(bool lockstep) { _lockstep = lockstep; }
  // In lockstep, whether the next frame must wait for answers still out (a browser cannot block
  // inside a frame, so its loop asks this before running one).
  bool LockstepWaits() const { return _lockstep && _client && !_client->AllAnswered(); }
  // Stops the client and the embedded server (end of the program, tests).
  void Shutdown();
  // Back to the state before the first Configure, starter kept (tests, between one and the next).
  void Reset();

  const OnlineSettings& Settings() const { return _settings; }
  const std::filesystem::path& SaveFolder() const { return _saveFolder; }
  bool IsEmbedded() const { return _embedded != nullptr; }
  // Requests sent and not yet delivered (none before the client is first used).
  bool HasPendingRequests() const { return _client && _client->PendingCount() > 0; }

  ~OnlineService();

 private:
  OnlineService() = default;
  // The local server's URL, or an unusable one (every request then fails with a clear message).
  std::string StartEmbedded();

  OnlineSettings _settings;
  std::filesystem::path _saveFolder;
  std::unique_ptr<ParseClient> _client;
  LocalServerStarter _localServerStarter;
  std::unique_ptr<LocalServer> _embedded;
  bool _lockstep = false;
};

}  // namespace rw
