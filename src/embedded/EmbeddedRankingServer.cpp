// The in-process ranking server: an ephemeral loopback port, few threads, no access log.
#include "embedded/EmbeddedRankingServer.h"

#include <exception>

#include "RankingServer.h"
#include "backend/OnlineService.h"

namespace rw {

namespace {

// Starts a ranking server inside the game's process on request and wraps it in a handle that owns
// it. Install only registers the starter; the server is built when the online service calls it.
// The handle's address is made from the port that Start returns.
class Running final : public LocalServer {
 public:
  Running(std::unique_ptr<RankingServer> server, int port)
      : _server(std::move(server)), _url("http://127.0.0.1:" + std::to_string(port) + "/parse") {}
  ~Running() override { Stop(); }
  const std::string& Url() const override { return _url; }
  void Stop() override {
    // A second call, such as the destructor's after an explicit Stop, finds no server and does
    // nothing.
    if (_server) _server->Stop();
    _server.reset();
  }

 private:
  std::unique_ptr<RankingServer> _server;
  std::string _url;
};

}  // namespace

void EmbeddedRankingServer::Install() {
  OnlineService::Instance().SetLocalServerStarter([](const std::filesystem::path& database, const std::string& appId,
            std::string& error) -> std::unique_ptr<LocalServer> {
    ServerConfig config;
    config.host = "127.0.0.1";
    // Port 0 lets the system pick a free one, known only once Start returns.
    config.port = 0;
    config.db = "sqlite:" + database.string();
    config.appId = appId;
    config.threads = 4;
    config.http.eventThreads = 1;
    config.accessLog = "off";
    try {
      auto server = std::make_unique<RankingServer>(std::move(config));
      const int port = server->Start();
      return std::make_unique<Running>(std::move(server), port);
    } catch (const std::exception& e) {
      // A failed start reaches the caller as this text and a null result, not as an exception.
      error = e.what();
    }
    return nullptr;
  });
}

}  // namespace rw
