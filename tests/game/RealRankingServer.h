// The real ringwash-server binary of this build, run by a game test on a loopback port with a temp
// SQLite file; it can be stopped and started again on the same port with the same data.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace rw::test {

class RealRankingServer {
 public:
  static constexpr const char* kAppId = "ringwash";

  RealRankingServer() : _dir(MakeDir()) {
    std::ofstream(_dir / "server.toml") << "access_log = \"off\"\nthreads = 8\npassword_hash = \"minimal\"\n"
                                        << "[rate_limits]\nsignup_per_ip = 0\nlogin_per_ip = 0\nlogin_per_user = 0\n"
                                        << "score_per_ip = 0\nscore_per_user = 0\n";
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
    const std::string config = (_dir / "server.toml").string();
    const std::string db = "sqlite:" + (_dir / "ranking.db").string();
    const std::string listen = "127.0.0.1:" + std::to_string(_port);
    const std::string errors = (_dir / "stderr.log").string();
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    _pid = fork();
    if (_pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      dup2(err, STDERR_FILENO);
      close(out[0]);
      execl(binary.c_str(), binary.c_str(), "--config", config.c_str(), "--db", db.c_str(), "--listen",
            listen.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    std::string line;
    pollfd waiting{out[0], POLLIN, 0};
    char c = 0;
    while (poll(&waiting, 1, 20000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    const size_t colon = line.rfind(':');
    if (line.find("listening on") == std::string::npos || colon == std::string::npos) {
      Stop();
      throw std::runtime_error("ringwash-server did not start: " + line);
    }
    _port = std::stoi(line.substr(colon + 1));
  }

  // SIGTERM lets open keep-alive connections finish; a crash (SIGKILL) does not wait for them.
  void Stop(int signal = SIGTERM) {
    if (_pid <= 0) return;
    kill(_pid, signal);
    waitpid(_pid, nullptr, 0);
    _pid = -1;
  }

 private:
  static std::filesystem::path MakeDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "rw-real-server-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
  }

  std::filesystem::path _dir;
  pid_t _pid = -1;
  int _port = 0;
};

}  // namespace rw::test
