// ServerProcess: the real ringwash-server binary run by a test with its own settings file, and
// a small Parse client to talk to it.
#pragma once

#include <httplib.h>
#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ServerChildProcess.h"

namespace rw::test {

struct Reply {
  int status = 0;
  nlohmann::json body;
  httplib::Headers headers;
  std::string text;  // the body as sent
};

// A Parse REST client bound to one server; every call carries the application id.
class ParseApi {
public:
  ParseApi(int port, std::string appId = "ringwash");
  Reply Get(const std::string& path, const httplib::Params& params = {}, const std::string& token = "");
  Reply Post(const std::string& path, const nlohmann::json& body, const std::string& token = "");
  Reply Put(const std::string& path, const nlohmann::json& body, const std::string& token = "");
  Reply Raw(const std::string& method, const std::string& path, const httplib::Headers& headers,
            const std::string& body = "", const std::string& contentType = "application/json");
  // A Parse file upload: the bytes as the body, under `name`.
  Reply Upload(const std::string& name, const std::string& bytes, const std::string& token);

  // Signs a user up (the name must be free) and returns the session token.
  std::string SignUp(const std::string& username, const std::string& password = "abcdefghijkl");
  std::string LogIn(const std::string& username, const std::string& password = "abcdefghijkl");
  std::string Today();

private:
  Reply Send(const std::string& method, const std::string& path, const std::string& body, const std::string& token);

  httplib::Client _client;
  std::string _appId;
};

// How a server that was expected not to start ended.
struct FailedStart {
  bool started = false;  // it listened after all (and was stopped)
  int exitStatus = -1;
  std::string errors;    // what it wrote to stderr
};

class ServerProcess {
public:
  // Starts the binary on a free loopback port with `db`, extra TOML settings and extra options;
  // waits until it listens.
  ServerProcess(const std::string& db, const std::string& settings, const std::vector<std::string>& options = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  int Port() const { return _port; }
  ParseApi Api() const { return ParseApi(_port); }
  void Kill();            // SIGKILL, no chance to finish anything
  int Terminate();        // SIGTERM; returns the exit status
  std::string Log() const;  // what the server wrote to stderr
  std::string AccessLog() const;

  // Runs the binary with `options` (and a fresh database and port) when it should refuse to start.
  static FailedStart StartExpectingFailure(const std::vector<std::string>& options);
  // Settings every test wants: cheap password hashes and no rate limits, unless given; `tables`
  // (TOML tables after those) turns run verification off unless given.
  static std::string TestSettings(const std::string& topLevel = "", const std::string& rateLimits = "",
                                  const std::string& tables = kUnverified);
  static constexpr const char* kUnverified = "[verification]\nenabled = false\n";
  static std::string TempDir();  // a fresh directory under the system temp dir

private:
  std::string _dir;
  ServerChildProcess _process;
  int _port = 0;
};

// Runs SQL straight on a server's database ("sqlite:PATH" or "postgresql://..."), as a test's
// seeding does while no server holds it; throws on failure.
void ExecSql(const std::string& db, const std::string& sql);

// A private PostgreSQL cluster for this test process, started on first use and stopped at exit;
// each call of NewDatabase gives a fresh, empty database.
class PostgresCluster {
public:
  static PostgresCluster& Shared();
  std::string NewDatabase();  // a postgresql:// address
  void Restart();  // a fast restart: every open connection is ended by the server
  void Stop();

private:
  PostgresCluster();
  std::string _dir;
  int _port = 0;
  int _databases = 0;
  bool _running = false;
};

}  // namespace rw::test
