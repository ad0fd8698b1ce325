// CPU cost of `ringwash-server --verify` on a challenge run of five minutes or more: the balance
// player bot plays challenge runs (bench_balance, seeds from 1) until one lasts 18,000 frames; its
// touches played by `ringwash --headless --record` make the record, and the verifier re-plays it in
// child processes, whose CPU time
// (user + system, from wait4) is printed, with the start-up alone (a record claiming a game over at
// frame 1) for comparison. Target: 0.25 CPU-s for 18,000 frames. Needs a GL context for the bot
// (SDL_VIDEODRIVER=offscreen without a display).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/HeadlessScript.h"
#include "replay/RunRecord.h"

namespace {

constexpr uint32_t kTargetFrames = 18000;
constexpr unsigned kMaxSeeds = 30;
constexpr int kRepeats = 5;

struct Child {
  std::string out;
  double cpuSeconds = 0;
  int exitCode = -1;
};

// Runs a program with its stdout on a pipe; CPU time from wait4's usage of that child alone.
Child RunChild(const std::vector<std::string>& args) {
  Child child;
  int fds[2];
  if (pipe(fds) != 0) return child;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0) dup2(quiet, STDERR_FILENO);  // the runs' logs
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) child.out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  rusage usage{};
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    child.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    child.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  }
  return child;
}

// The bot's touches, then a tap every two seconds: a wall death's game over waits for one before
// the run ends.
bool AddTapsAfter(const std::string& scriptPath, long& lastFrame) {
  rw::HeadlessScript script;
  std::string error;
  if (!rw::HeadlessScript::Load(scriptPath, script, error) || script.touches.empty()) return false;
  lastFrame = script.touches.back().frame + 120 * 60;
  std::ofstream out(scriptPath, std::ios::app);
  for (long f = script.touches.back().frame + 120; f < lastFrame; f += 120)
    for (const char* phase : {"began", "ended"})
      out << "[[touch]]\nframe = " << f + (phase[0] == 'e' ? 2 : 0) << "\nphase = \"" << phase << "\"\nx = 0.5\ny = 0.3\n";
  return static_cast<bool>(out);
}

bool Write(const std::string& path, const rw::RunRecord& record) {
  std::string error;
  if (rw::WriteRunRecordFile(path, record, error)) return true;
  std::fprintf(stderr, "%s\n", error.c_str());
  return false;
}

nlohmann::json Verdict(const Child& c) { return nlohmann::json::parse(c.out, nullptr, false); }

}  // namespace

int main(int argc, char** argv) {
  // --record-out FILE keeps the record, to profile the verifier on it (perf, callgrind).
  const std::string keep = argc == 3 && std::string(argv[1]) == "--record-out" ? argv[2] : "";
  if (argc != 1 && keep.empty()) {
    std::fprintf(stderr, "usage: bench_verify [--record-out FILE]\n");
    return 2;
  }
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 1;
  self[n] = '\0';
  const std::filesystem::path bin = std::filesystem::path(self).parent_path();
  const std::string balance = (bin / "bench_balance").string(), server = (bin / "ringwash-server").string(),
                    game = (bin / "ringwash").string();
  char pattern[] = "/tmp/ringwash-bench-verify-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::filesystem::path dir = pattern;
  const std::string scriptPath = (dir / "run.toml").string(), recordPath = (dir / "run.rwr").string();
  int rc = 1;

  // The bot's first challenge run of five minutes or more, recorded by the game.
  rw::RunRecord record;
  bool found = false;
  for (unsigned seed = 1; seed <= kMaxSeeds && !found; ++seed) {
    const Child bot = RunChild({balance, "--job", "player", "-1", std::to_string(seed), "--max-seconds", "1200",
                                "--script-out", scriptPath});
    long lastFrame = 0;
    if (bot.exitCode != 0 || !AddTapsAfter(scriptPath, lastFrame)) {
      std::fprintf(stderr, "bench_balance failed for seed %u (needs SDL_VIDEODRIVER=offscreen without a display)\n", seed);
      break;
    }
    std::filesystem::remove(recordPath);
    RunChild({game, "--headless", "--simulation-only", "--scene", "TestLevel", "--mode", "challenge", "--seed",
              std::to_string(seed), "--frames", std::to_string(lastFrame), "--script", scriptPath, "--save-dir",
              (dir / "save").string(), "--server", "http://127.0.0.1:9", "--record", recordPath});
    rw::RecordProblem problem;
    found = rw::ReadRunRecordFile(recordPath, record, problem) && record.frames >= kTargetFrames;
  }
  if (found && !keep.empty()) Write(keep, record);
  if (found) {
    std::vector<double> full, startup;
    bool verified = true;
    for (int i = 0; i < kRepeats; ++i) {
      const Child c = RunChild({server, "--verify", recordPath});
      verified = verified && c.exitCode == 0 && Verdict(c).value("verified", false);
      full.push_back(c.cpuSeconds);
    }
    rw::RunRecord early = record;
    early.frames = 1;
    early.inputs.clear();
    if (Write(recordPath, early))
      for (int i = 0; i < kRepeats; ++i) startup.push_back(RunChild({server, "--verify", recordPath}).cpuSeconds);
    std::sort(full.begin(), full.end());
    std::sort(startup.begin(), startup.end());
    const double median = full[full.size() / 2], start = startup.empty() ? 0 : startup[startup.size() / 2];
    const double play = median - start;
    std::printf("record: seed %u, %u frames (%.1f s of play), score %lld, %zu inputs, %s\n", record.seed, record.frames,
                record.frames / 60.0, static_cast<long long>(record.score), record.inputs.size(),
                verified ? "verified" : "NOT VERIFIED");
    std::printf("verify CPU-s (median of %d): %.3f  (min %.3f, max %.3f); target <= 0.25 for 18,000 frames\n",
                kRepeats, median, full.front(), full.back());
    std::printf("  start-up alone (record ending at frame 1, 301 frames played): %.3f\n", start);
    std::printf("  the play: %.3f CPU-s, %.4f ms a frame, %.0fx real time (the whole verify: %.0fx)\n", play,
                1000 * play / record.frames, record.frames / 60.0 / play, record.frames / 60.0 / median);
    rc = verified ? 0 : 1;
  } else if (!found) {
    std::fprintf(stderr, "no bot run of %u frames in %u seeds\n", kTargetFrames, kMaxSeeds);
  }
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return rc;
}
