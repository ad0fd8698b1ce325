// Settings, the lazily made client and the embedded ranking server.
#include "backend/OnlineService.h"

#include <stdexcept>

#include "RankingServer.h"
#include "engine/Log.h"

namespace rw {

OnlineService& OnlineService::Instance() {
  static OnlineService s_instance;
  return s_instance;
}

OnlineService::~OnlineService() { Shutdown(); }

void OnlineService::Configure(const std::filesystem::path& saveFolder, const std::string& serverUrlOverride) {
  Shutdown();
  _saveFolder = saveFolder;
  std::vector<std::string> notes;
  _settings = OnlineSettings::Load(saveFolder / OnlineSettings::kFileName, &notes);
  for (const std::string& note : notes) Log::Warning("Online settings: " + note);
  if (!serverUrlOverride.empty()) _settings.serverUrl = serverUrlOverride;
}

ParseClient& OnlineService::Client() {
  if (!_client) {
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
  _client.reset();
  if (_embedded) _embedded->Stop();
  _embedded.reset();
}

std::string OnlineService::StartEmbedded() {
  ServerConfig config;
  config.host = "127.0.0.1";
  config.port = 0;
  config.db = "sqlite:" + (_saveFolder / kEmbeddedDatabaseName).string();
  config.appId = _settings.appId;
  config.threads = 4;
  config.accessLog = "off";
  try {
    auto server = std::make_unique<RankingServer>(std::move(config));
    const int port = server->Start();
    _embedded = std::move(server);
    return "http://127.0.0.1:" + std::to_string(port) + "/parse";
  } catch (const std::exception& e) {
    Log::Error(std::string("Embedded ranking server did not start: ") + e.what());
  }
  return "embedded-server-unavailable";
}

}  // namespace rw
