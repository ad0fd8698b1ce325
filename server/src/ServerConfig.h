// ServerConfig: every setting of the ranking server, read from defaults, a TOML file, the
// environment and the command line, in that order of precedence (later wins).
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Credentials.h"

namespace rw {

class ConfigError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct ServerConfig {
  // Requests per minute; 0 switches a limit off.
  struct RateLimits {
    int signupPerIp = 10;
    int loginPerIp = 60;
    int loginPerUser = 20;
    int scorePerIp = 120;
    int scorePerUser = 30;
  };

  // The HTTP layer's bounds on what one client may hold ([http] in the settings file).
  struct HttpSettings {
    int headerTimeoutMs = 10'000;  // absolute, from the first byte of a request to its last header line
    int bodyTimeoutMs = 10'000;    // absolute, from the header to the body's last byte
    int keepAliveTimeoutMs = 5'000;
    int maxRequestsPerConnection = 1000;
    int maxConnections = 20'000;
    int maxConnectionsPerIp = 512;
    int eventThreads = 4;
    int drainTimeoutMs = 10'000;  // on SIGTERM, the longest wait for answers already begun
  };

  std::string host = "127.0.0.1";
  int port = 8642;  // 0 asks for any free port
  std::string db = "sqlite:./ringwash-ranking.db";
  std::string appId = "ringwash";
  int threads = 16;  // workers that run the handlers; connections hold none
  std::string timezone = "UTC";
  std::int64_t sessionLifetimeSeconds = 365LL * 24 * 3600;
  int dateGraceSeconds = 600;
  int queryTimeoutMs = 1000;  // a statement running longer is stopped (code 124); 0: no limit  // yesterday's date is still accepted this long after midnight
  Credentials::HashCost hashCost = Credentials::HashCost::Interactive;
  std::string accessLog = "-";  // "-" is stderr, "off" disables it, anything else is a file
  std::string webDir;  // the game's web build, served outside /parse; empty serves none
  std::string tlsCert;
  std::string tlsKey;
  bool trustForwardedFor = false;  // take the client address from X-Forwarded-For (behind a proxy)
  std::vector<std::string> userFields = {"LoginNums"};
  std::vector<std::string> allowOrigins = {"*"};  // pages of other origins that may call /parse (CORS)
  RateLimits rateLimits;
  HttpSettings http;
  std::optional<std::int64_t> fakeTime;  // a standing clock (unix seconds), for test suites only

  // Verified runs: run tickets, run records uploaded as Parse files, and their re-play
  // ([verification] and [files] in the settings file, build_id at the top).
  struct VerificationSettings {
    // The program turns it on by default (FromArgs); a server made in code, such as the game's
    // embedded offline one, has no verifier and starts with it off.
    bool enabled = false;
    std::vector<std::string> command;  // the verifier and its first arguments; empty: this executable --verify
    int workers = 2;                   // re-plays at once, each a child process
    int queueSize = 8;                 // submissions waiting beyond those; more are answered 503
    int cpuSeconds = 3;                // CPU time of one re-play
    int memoryMb = 1024;               // address space of one re-play; 0: no limit
  };
  struct FileSettings {
    int maxBytes = 64 * 1024;  // the largest upload
    std::string publicUrl;     // what download URLs start with (e.g. https://host/parse); empty: "/parse"
  };
  VerificationSettings verification;
  FileSettings files;
  std::string buildId;  // the simulation build whose runs this server verifies

  // Applies a TOML file; throws ConfigError naming the file and the problem.
  void LoadFile(const std::string& path);
  // Applies RINGWASH_* variables.
  void LoadEnvironment();
  void SetListen(const std::string& hostPort);
  // Throws ConfigError when verification is on with settings it cannot run with.
  void CheckVerification() const;

  // Defaults, then --config FILE (or RINGWASH_CONFIG), then the environment, then the other options.
  // Returns nullopt after printing the usage for --help.
  static std::optional<ServerConfig> FromArgs(int argc, const char* const* argv);
  static std::string Usage();
  // The database address with any password masked, for logs.
  static std::string RedactedDb(const std::string& db);
};

}  // namespace rw
