// Settings, the lazily made client and the local ranking server.
#include "backend/OnlineService.h"

#include "engine/Log.h"

namespace rw {

// Built on the first call and destroyed at program exit, where the destructor's Shutdown ends any
// connection still open.
OnlineService& OnlineService::Instance() {
  static OnlineService s_instance;
  return s_instance;
}

OnlineService::~OnlineService() { Shutdown(); }

// Ends the old connection first, so a reference obtained earlier from Client() is dangling after
// this call.
void OnlineService::Configure(const std::filesystem::path& saveFolder, const std::string& serverUrlOverride) {
  Shutdown();
  _saveFolder = saveFolder;
  _settings = {};
  if (saveFolder.empty()) {
    Log::Error("Online settings: no save folder, so no settings file and no local ranking");
  } else {
    std::vector<std::string> notes;
    _settings = OnlineSettings::Load(saveFolder / OnlineSettings::kFileName, &notes);
    for (const std::string& note : notes) Log::Warning("Online settings: " + note);
  }
  // Applied after loading, so it replaces the file's URL, and it counts even when the save folder
  // is empty.
  if (!serverUrlOverride.empty()) _settings.serverUrl = serverUrlOverride;
}

ParseClient& OnlineService::Client() {
  if (!_client) {
    // A failed start still gives a string, so a client is made either way and its requests answer
    // with an error instead of the caller needing a null check.
    const std::string url = _settings.serverUrl.empty() ? StartEmbedded() : _settings.serverUrl;
    _client = std::make_unique<ParseClient>(ParseClient::Config{url, _settings.appId, _settings.timeoutSeconds});
  }
  return *_client;
}

void OnlineService::DeliverFinished() {
  if (!_client) return;
  if (_lockstep) _client->WaitForAnswers();
  _client->DeliverFinished();
}

void OnlineService::Shutdown() {
  // The client goes before the server, so no request is in flight when the server it talks to
  // stops.
  _client.reset();
  if (_embedded) _embedded->Stop();
  _embedded.reset();
}

void OnlineService::Reset() {
  Shutdown();
  _settings = {};
  _saveFolder.clear();
  _lockstep = false;
}

std::string OnlineService::StartEmbedded() {
  // Stays as the logged reason when no starter is installed; otherwise the starter gets it to
  // overwrite.
  std::string error = "this build has no local ranking server";
  if (_saveFolder.empty()) {
    error = "no save folder to keep it in";
  } else if (_localServerStarter) {
    // A screen may ask before the save store has made a new save folder.
    std::error_code ignored;
    std::filesystem::create_directories(_saveFolder, ignored);
    if (auto server = _localServerStarter(_saveFolder / kEmbeddedDatabaseName, _settings.appId, error)) {
      _embedded = std::move(server);
      return _embedded->Url();
    }
  }
  Log::Error("Embedded ranking server did not start: " + error);
  return "embedded-server-unavailable";
}

}  // namespace rw
