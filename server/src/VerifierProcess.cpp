// VerifierProcess: fork and exec with the limits set between them, the record passed through a
// memory file (so no pipe can fill both ways), stdout read until the deadline, then the child reaped.
#include "VerifierProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <thread>

#include <nlohmann/json.hpp>

namespace rw {

namespace {

using Clock = std::chrono::steady_clock;

// Runs the verify command on one record in a child process and turns its output and its ending
// into a Verdict. Run prepares the descriptors and the argument list before fork, and
// BecomeVerifier then rewires them and sets the limits in the child. The parent reads the output
// and waits for the exit against one shared deadline, and kills a child that overruns it or writes
// too much. Other endings go to Read, apart from a spent CPU budget; failures come back as an
// unverified Verdict whose detail says why.
constexpr size_t kMaxOutputBytes = 4096;  // one line of a few numbers; more is not a verifier

// A descriptor closed when it goes.
class Fd {
public:
  explicit Fd(int fd = -1) : _fd(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return _fd; }
  void Close() {
    if (_fd >= 0) close(_fd);
    _fd = -1;
  }

private:
  int _fd;
};

Verdict Failed(std::string detail) {
  Verdict verdict;
  verdict.reason = "verifier-failed";
  verdict.detail = std::move(detail);
  return verdict;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

int MsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // Held at 0 once the deadline has passed, because poll takes a negative timeout as a wait
  // without end.
  return left > 0 ? static_cast<int>(left) : 0;
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void BecomeVerifier(int input, int output, int nullFd, const VerifyBudget& budget, char* const* argv) {
  dup2(input, STDIN_FILENO);
  dup2(output, STDOUT_FILENO);
  dup2(nullFd, STDERR_FILENO);
  close_range(3, ~0U, 0);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);  // the server blocks its stop signals in every thread
  signal(SIGPIPE, SIG_DFL);
  // With cpuSeconds 3 the soft limit is 3 and the hard one 4: SIGXCPU comes first, and a child
  // that survives it is killed after one more CPU second.
  const rlimit cpu{static_cast<rlim_t>(budget.cpuSeconds), static_cast<rlim_t>(budget.cpuSeconds) + 1};
  setrlimit(RLIMIT_CPU, &cpu);
  if (budget.memoryBytes > 0) {
    const rlimit memory{static_cast<rlim_t>(budget.memoryBytes), static_cast<rlim_t>(budget.memoryBytes)};
    setrlimit(RLIMIT_AS, &memory);
  }
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  execvp(argv[0], argv);
  // Reached only when exec failed. _exit skips the exit handlers and stdio buffers copied from the
  // parent; Read then finds no line and reports a failed verifier.
  _exit(127);
}

}  // namespace

Verdict VerifierProcess::Run(const VerifyBudget& budget, std::string_view record) {
  if (budget.command.empty()) return Failed("no verify command");
  Fd input(memfd_create("run-record", MFD_CLOEXEC));
  // Writing leaves the file offset at the end, and the child shares that offset, so without the
  // rewind it would read an empty record.
  if (input.Get() < 0 || !WriteAll(input.Get(), record) || lseek(input.Get(), 0, SEEK_SET) != 0) {
    return Failed("cannot pass the record");
  }
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return Failed("no pipe");
  Fd readEnd(pipeFds[0]);
  Fd writeEnd(pipeFds[1]);
  Fd nullFd(open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (nullFd.Get() < 0) return Failed("no /dev/null");

  std::vector<std::string> args = budget.command;
  args.emplace_back("-");
  std::vector<char*> argv;
  // The pointers lead into args, which must stay unchanged until exec. The list is built before
  // fork because allocating in the child of a threaded process can deadlock.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  const auto deadline = Clock::now() + std::chrono::milliseconds(budget.wallMs);
  const pid_t pid = fork();
  if (pid < 0) return Failed("fork failed");
  if (pid == 0) BecomeVerifier(input.Get(), writeEnd.Get(), nullFd.Get(), budget, argv.data());
  // While the parent holds a write end, read would not report end-of-file even after the child has
  // ended.
  writeEnd.Close();

  std::string output;
  bool overran = false;
  bool flooded = false;
  // The size is tested before each read of at most 1024 bytes, so output never grows past 5120
  // bytes; exactly 4096 still passes.
  while (!(flooded = output.size() > kMaxOutputBytes)) {
    pollfd ready{readEnd.Get(), POLLIN, 0};
    const int waitMs = MsLeft(deadline);
    const int polled = poll(&ready, 1, waitMs);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) {
      overran = waitMs == 0 || polled == 0;
      break;
    }
    char buffer[1024];
    const ssize_t got = read(readEnd.Get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the child closed its output (it ended, as a rule)
    output.append(buffer, static_cast<size_t>(got));
  }
  // Its output is done; it has until the deadline to end.
  int status = 0;
  rusage usage{};
  pid_t ended = 0;
  // WNOHANG gives 0 while the child runs, which lets the deadline be checked between short sleeps.
  // After an overrun or a flood the wait is skipped and ended stays 0, which leads to the kill
  // below.
  while (!overran && !flooded && (ended = wait4(pid, &status, WNOHANG, &usage)) == 0) {
    if (MsLeft(deadline) == 0) {
      overran = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (overran || ended != pid) {
    kill(pid, SIGKILL);
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (overran) return Failed("past the wall-clock deadline of " + std::to_string(budget.wallMs) + " ms");
    if (flooded) return Failed("more than " + std::to_string(kMaxOutputBytes) + " bytes on stdout");
  }
  // The CPU limit sends SIGXCPU at the soft limit and SIGKILL at the hard one (a SIGKILL from
  // elsewhere, such as the kernel short of memory, leaves the CPU time short of it).
  const auto cpuMs = [](const timeval& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_usec / 1000; };
  // With a budget of 3, a SIGKILL after 3000 ms of user plus system time counts as over budget;
  // one after 1200 ms goes on to Read as "ended by signal 9".
  const bool overCpu = WIFSIGNALED(status) &&
                       (WTERMSIG(status) == SIGXCPU ||
                        (WTERMSIG(status) == SIGKILL &&
                         cpuMs(usage.ru_utime) + cpuMs(usage.ru_stime) >= budget.cpuSeconds * 1000LL));
  if (overCpu) {
    Verdict verdict = Failed("over " + std::to_string(budget.cpuSeconds) + " CPU seconds");
    verdict.reason = "cpu-budget";
    return verdict;
  }
  return Read(output, status);
}

Verdict VerifierProcess::Read(const std::string& output, int waitStatus) {
  if (!WIFEXITED(waitStatus)) return Failed("ended by signal " + std::to_string(WTERMSIG(waitStatus)));
  const int exitCode = WEXITSTATUS(waitStatus);
  const size_t end = output.find('\n');
  // The first newline must also be the last byte, so empty output, a second line and a line cut
  // short all fail.
  if (end == std::string::npos || end + 1 != output.size()) return Failed("not one line on stdout");
  // With exceptions off, bad JSON gives a discarded value, which the object test below turns down.
  const auto line = nlohmann::json::parse(output.substr(0, end), nullptr, false);
  if (!line.is_object() || !line.contains("verified") || !line["verified"].is_boolean()) {
    return Failed("no verdict line (exit " + std::to_string(exitCode) + ")");
  }
  Verdict verdict;
  verdict.verified = line["verified"].get<bool>();
  const auto integer = [&](const char* key, std::int64_t& target) {
    const auto found = line.find(key);
    if (found == line.end() || !found->is_number_integer()) return false;
    target = found->get<std::int64_t>();
    return true;
  };
  const bool hasAll = integer("score", verdict.score) && integer("frames", verdict.frames) &&
                      integer("seed", verdict.seed) && line.contains("build") && line["build"].is_string();
  if (hasAll) verdict.build = line["build"].get<std::string>();
  if (verdict.verified) {
    // Only a verified line must carry all the numbers and the build; a refusal may leave them out.
    if (exitCode != 0 || !hasAll) return Failed("a verified line without exit 0, score, frames, seed and build");
    return verdict;
  }
  static const std::regex kReason("[a-z0-9]+(-[a-z0-9]+)*");
  const auto reason = line.find("reason");
  // The length is tested before the pattern, so the regex never runs on a long string.
  // "seed-mismatch" passes; "Bad key" does not.
  if (exitCode != 1 || reason == line.end() || !reason->is_string() ||
      reason->get_ref<const std::string&>().size() > 40 || !std::regex_match(reason->get<std::string>(), kReason)) {
    return Failed("a refusal without exit 1 and a reason key");
  }
  verdict.reason = reason->get<std::string>();
  return verdict;
}

}  // namespace rw
