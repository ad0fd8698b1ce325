// The real ringwash-server binary of this build, run by a game test on a loopback port with a temp
// SQLite file; it can be stopped and started again on the same port with the same data.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ServerChildProcess.h"

namespace rw::test {

class RealRankingServer {
 public:
  static constexpr const char* kAppId = "ringwash";

  // Unverified: the plain flow (no tickets, scores taken as sent). Verified: every challenge score
  // needs a run, which the server re-plays with its own --verify. Refused: as verified, but a
  // stand-in verifier refuses every run (score-mismatch).
  enum class Runs { Unverified, Verified, Refused };

  explicit RealRankingServer(Runs runs = Runs::Unverified) : _dir(MakeDir()) {
    std::ofstream settings(_dir / "server.toml");
    settings << "access_log = \"off\"\nthreads = 8\npassword_hash = \"minimal\"\n"
             << "[rate_limits]\nsignup_per_ip = 0\nlogin_per_ip = 0\nlogin_per_user = 0\n"
             << "score_per_ip = 0\nscore_per_user = 0\n"
             << (runs == Runs::Unverified ? "[verification]\nenabled = false\n"
                                          // A busy machine: the wall-clock deadline is twice the budget.
                                          : "[verification]\nworkers = 1\nqueue_size = 2\ncpu_seconds = 30\n");
    if (runs == Runs::Refused)
      settings << "command = [\"/bin/sh\", \"-c\", "
               << "\"cat > /dev/null; echo '{\\\"verified\\\":false,\\\"reason\\\":\\\"score-mismatch\\\"}'; exit 1\"]\n";
    settings.close();
    Start();
  }
  ~RealRankingServer() {
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }
  RealRankingServer(const RealRankingServer&) = delete;
  RealRankingServer& operator=(const RealRankingServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/parse"; }
  const std::filesystem::path& Dir() const { return _dir; }

  // The first start takes any free port; later starts take the same one again.
  void Start() {
    const std::string binary = std::string(RINGWASH_TEST_BIN_DIR) + "/ringwash-server";
    if (access(binary.c_str(), X_OK) != 0) throw std::runtime_error(binary + " is not built");
    const std::vector<std::string> args = {"--config", (_dir / "server.toml").string(),
                                           "--db",     "sqlite:" + (_dir / "ranking.db").string(),
                                           "--listen", "127.0.0.1:" + std::to_string(_port)};
    if (!_process.Start(binary, args, (_dir / "stderr.log").string(), true))
      throw std::runtime_error("ringwash-server did not start: " + _process.FirstLine());
    _port = _process.Port();
  }

  // SIGTERM lets open keep-alive connections finish; a crash (SIGKILL) does not wait for them.
  void Stop(int signal = SIGTERM) { _process.Stop(signal); }

 private:
  static std::filesystem::path MakeDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-real-server-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }

  std::filesystem::path _dir;
  ServerChildProcess _process;
  int _port = 0;
};

}  // namespace rw::test
