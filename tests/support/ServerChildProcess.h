// A ringwash-server binary run by a test as a child process: its stderr into a file, its port read
// from the "listening on HOST:PORT" line it prints first, and stopped by a signal.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace rw::test {

class ServerChildProcess {
 public:
  ServerChildProcess() = default;
  ~ServerChildProcess() { Stop(SIGKILL); }
  ServerChildProcess(const ServerChildProcess&) = delete;
  ServerChildProcess& operator=(const ServerChildProcess&) = delete;

  // Runs `binary` with the arguments and waits up to 20 s for its listening line. False (the child
  // killed) when the line does not come; FirstLine() then tells what it printed instead, and
  // ExitStatus() how it ended.
  bool Start(const std::string& binary, const std::vector<std::string>& args, const std::string& stderrPath,
             bool appendStderr) {
    Stop(SIGKILL);
    int out[2];
    if (pipe(out) != 0) return false;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    _pid = fork();
    if (_pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | (appendStderr ? O_APPEND : O_TRUNC), 0600);
      dup2(err, STDERR_FILENO);
      close(out[0]);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    _firstLine.clear();
    pollfd waiting{out[0], POLLIN, 0};
    char c = 0;
    while (poll(&waiting, 1, 20000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') _firstLine += c;
    close(out[0]);
    const size_t colon = _firstLine.rfind(':');
    if (_pid < 0 || _firstLine.find("listening on") == std::string::npos || colon == std::string::npos) {
      _exitStatus = Stop(SIGKILL);
      return false;
    }
    _port = std::stoi(_firstLine.substr(colon + 1));
    return true;
  }

  // SIGTERM lets the server finish open keep-alive connections; SIGKILL stands for a crash.
  // The exit status, or -1 when it was not running or did not exit by itself.
  int Stop(int signal = SIGTERM) {
    if (_pid <= 0) return -1;
    kill(_pid, signal);
    int status = 0;
    waitpid(_pid, &status, 0);
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  bool Running() const { return _pid > 0; }
  int Port() const { return _port; }
  const std::string& FirstLine() const { return _firstLine; }
  // The status of a child that exited by itself before it listened; -1 when it had to be killed.
  int ExitStatus() const { return _exitStatus; }

 private:
  pid_t _pid = -1;
  int _port = 0;
  int _exitStatus = -1;
  std::string _firstLine;
};

}  // namespace rw::test
