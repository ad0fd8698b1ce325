// The balance table: every bot over every stage and over challenge mode with several seeds, each
// run in a child process of this program (at most -j at once), printed as Markdown tables of clear
// rate and clear time per stage, and challenge survival time, cycle and score (median and range).
// `--job BOT STAGE SEED` runs one game in this process and prints its result line.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "balance/BotRun.h"
#include "balance/PlayBots.h"
#include "engine/Log.h"
#include "game/controller/GameTables.h"
#include "platform/DataRoot.h"

namespace {

using rw::balance::RunResult;
using rw::balance::RunSetup;

// Both the default for -j and its ceiling: main clamps a requested count to 1..6.
constexpr int kMaxJobs = 6;

const char* kUsage =
    "usage: bench_balance [--bots a,b] [--stages FIRST-LAST] [--no-stages] [--no-challenge]\n"
    "                     [--seeds N] [--challenge-seeds N] [-j N] [--max-seconds S] [--raw]\n"
    "       bench_balance --job BOT STAGE SEED [--max-seconds S] [--screenshot PNG [--at SECONDS]]\n"
    "                     [--script-out TOML] [--language ja|en]\n"
    "  STAGE -1 is challenge mode; a negative --at is seconds after the stage clear starts\n"
    "  (default -7, the banner up); --raw prints one line per run (bot stage seed cleared died seconds score\n"
    "  cycle infected-before-death) instead of the tables\n";

// One run from plan to outcome. main fills setup, and the reaping step in RunAll fills result and
// ok. A run that could not start, exited non-zero or printed no readable result keeps ok false,
// and the tables and raw lines leave it out.
struct Job {
  RunSetup setup;
  RunResult result;
  bool ok = false;
};

// Empty items are dropped, so "a,,b," gives just a and b, and an empty string gives an empty list.
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> out;
  std::stringstream in(s);
  for (std::string item; std::getline(in, item, ',');)
    if (!item.empty()) out.push_back(item);
  return out;
}

// Reads the line RunJob prints, so the field order here and in its printf must change together. On
// false, r may already hold some of the numbers; the caller relies on the return value.
bool ParseResult(const std::string& line, RunResult& r) {
  int cleared = 0, died = 0, infected = 0;
  if (std::sscanf(line.c_str(), "RESULT %d %d %f %d %d %d", &cleared, &died, &r.seconds, &r.score, &r.cycle, &infected) != 6)
    return false;
  r.cleared = cleared != 0;
  r.died = died != 0;
  r.infectedBeforeDeath = infected != 0;
  return true;
}

// Starts `self --job ...` with its stdout on a pipe; the child's pid, or -1.
pid_t Spawn(const std::string& self, const Job& job, int& readFd) {
  int fds[2];
  // The pipe has to exist before the fork so that both processes hold its ends.
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    // Once stdout is the pipe's write end, the two original descriptors are spare. The duplicate
    // survives the exec, so the new program's printf goes to the parent.
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    const std::string stage = std::to_string(job.setup.stage), seed = std::to_string(job.setup.seed);
    const std::string cap = std::to_string(job.setup.maxSeconds);
    // The path appears twice because the first is the file to run and the second becomes the
    // child's argv[0]. The stage, seed and cap travel as text and are parsed again by RunJob.
    execl(self.c_str(), self.c_str(), "--job", job.setup.bot.c_str(), stage.c_str(), seed.c_str(), "--max-seconds",
          cap.c_str(), static_cast<char*>(nullptr));
    // Reached only if the exec failed. _exit skips the stdio flush, so output buffered in the
    // parent before the fork is not written a second time. The non-zero code marks the run as
    // failed.
    _exit(127);
  }
  // The parent must drop its write end: while it is open ReadAll would never see end of file, and
  // children forked later would inherit it too.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return -1;
  }
  // The caller now owns the read end; ReadAll closes it.
  readFd = fds[0];
  return pid;
}

// Reads until end of file or an error, then closes fd, so a descriptor can be passed here only
// once.
std::string ReadAll(int fd) {
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fd);
  return out;
}

// Keeps up to `parallel` children alive: fills the free slots, waits for one child to end, then
// fills again. Results go back into the job's own slot in `jobs`, so the output order follows the
// plan and not the order of finishing. The vector must not grow meanwhile.
void RunAll(const std::string& self, std::vector<Job>& jobs, int parallel) {
  std::map<pid_t, std::pair<size_t, int>> running;  // pid -> job, pipe
  size_t next = 0;
  const auto reap = [&] {
    int status = 0;
    // Waits for whichever child ends first, so one long run does not hold up the other slots.
    const pid_t pid = wait(&status);
    auto it = running.find(pid);
    if (it == running.end()) return;
    Job& job = jobs[it->second.first];
    // The pipe is read only after the child has exited, so its output has to fit in the pipe's
    // buffer; the single result line does.
    const std::string out = ReadAll(it->second.second);
    // Searching from the end picks the last result line and passes over anything printed before
    // it.
    const size_t at = out.rfind("RESULT ");
    // The order matters: the exit code is meaningful only after a normal exit, and substr needs a
    // found position.
    job.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && at != std::string::npos &&
             ParseResult(out.substr(at), job.result);
    if (!job.ok)
      std::fprintf(stderr, "run failed: %s stage %d seed %u\n", job.setup.bot.c_str(), job.setup.stage, job.setup.seed);
    running.erase(it);
  };
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && static_cast<int>(running.size()) < parallel) {
      int fd = -1;
      const pid_t pid = Spawn(self, jobs[next], fd);
      // A run that cannot start is skipped and not retried; its ok stays false and the rest go on.
      if (pid < 0) {
        std::fprintf(stderr, "cannot start a run\n");
        ++next;
        continue;
      }
      running[pid] = {next++, fd};
    }
    // Nothing may be running here if the last starts all failed, and then there is no child to
    // wait for.
    if (!running.empty()) reap();
  }
}

// Median and range of a list, as "m (lo-hi)".
std::string Spread(std::vector<float> v, const char* format) {
  if (v.empty()) return "-";
  std::sort(v.begin(), v.end());
  // An even count averages the two middle values: 10, 20, 30, 40 gives 25, while 10, 20, 40 gives
  // 20.
  const float median = v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  char buf[96];
  // The one number format is used three times: "%.0f" becomes "%.0f (%.0f-%.0f)", so it must take
  // exactly one floating-point value.
  std::string f = std::string(format) + " (" + format + "-" + format + ")";
  std::snprintf(buf, sizeof buf, f.c_str(), median, v.front(), v.back());
  return buf;
}

// Stages count from 0, three to a world: stage 4 gives 4 / 3 + 1 = 2 and 4 % 3 + 1 = 2, shown as
// "2-2".
std::string StageName(int stage) { return std::to_string(stage / 3 + 1) + "-" + std::to_string(stage % 3 + 1); }

void PrintStages(const std::vector<Job>& jobs, const std::vector<std::string>& bots) {
  std::printf("| stage |");
  for (const std::string& b : bots) std::printf(" %s clears | %s time s |", b.c_str(), b.c_str());
  std::printf("\n|---|");
  for (size_t i = 0; i < bots.size(); ++i) std::printf("---|---|");
  std::printf("\n");
  // The ordered map puts the rows in stage order. It holds pointers into `jobs`, which stays
  // unchanged while the table is printed.
  std::map<int, std::map<std::string, std::vector<const Job*>>> byStage;
  for (const Job& j : jobs)
    if (j.ok && j.setup.stage >= 0) byStage[j.setup.stage][j.setup.bot].push_back(&j);
  for (const auto& [stage, perBot] : byStage) {
    std::printf("| %s |", StageName(stage).c_str());
    for (const std::string& b : bots) {
      auto it = perBot.find(b);
      if (it == perBot.end()) {
        std::printf(" - | - |");
        continue;
      }
      // Only cleared runs give a time, so the list's size is also the clear count. Two clears in
      // three runs print "2/3", and no clears print "-" for the time.
      std::vector<float> times;
      for (const Job* j : it->second)
        if (j->result.cleared) times.push_back(j->result.seconds);
      std::printf(" %zu/%zu | %s |", times.size(), it->second.size(), Spread(times, "%.0f").c_str());
    }
    std::printf("\n");
  }
}

void PrintChallenge(const std::vector<Job>& jobs, const std::vector<std::string>& bots) {
  std::printf("| bot | runs | survival s | cycle | score | deaths in cycle 0, 1, 2, ... |\n|---|---|---|---|---|---|\n");
  for (const std::string& b : bots) {
    std::vector<float> seconds, cycles, scores;
    std::vector<int> deaths;  // per cycle
    for (const Job& j : jobs)
      if (j.ok && j.setup.stage < 0 && j.setup.bot == b) {
        seconds.push_back(j.result.seconds);
        cycles.push_back(static_cast<float>(j.result.cycle));
        scores.push_back(static_cast<float>(j.result.score));
        if (j.result.died) {
          // Grows the list just enough to index this cycle and never shrinks it. Deaths in cycles
          // 0, 2 and 2 end as "1 0 2".
          deaths.resize(std::max(deaths.size(), static_cast<size_t>(j.result.cycle) + 1));
          ++deaths[static_cast<size_t>(j.result.cycle)];
        }
      }
    // A bot without a usable challenge run gets no row.
    if (seconds.empty()) continue;
    std::string perCycle;
    for (size_t c = 0; c < deaths.size(); ++c) perCycle += (c ? " " : "") + std::to_string(deaths[c]);
    std::printf("| %s | %zu | %s | %s | %s | %s |\n", b.c_str(), seconds.size(), Spread(seconds, "%.0f").c_str(),
                Spread(cycles, "%.0f").c_str(), Spread(scores, "%.0f").c_str(), perCycle.c_str());
  }
}

// Per bot: stages cleared, by world, and how many of its deaths came with an infection in the 4 s
// before (a bullet that all but decided the death).
void PrintSummary(const std::vector<Job>& jobs, const std::vector<std::string>& bots) {
  std::printf("| bot | stages cleared | stage runs cleared | by world 1..9 | deaths | infected in the 4 s before |\n"
              "|---|---|---|---|---|---|\n");
  for (const std::string& b : bots) {
    int runs = 0, cleared = 0, deaths = 0, infected = 0;
    std::vector<int> byWorld(rw::GameTables::kStageNums / 3);
    // Marks each stage once however many seeds clear it, unlike `cleared` and `byWorld`, which
    // count runs. Three seeds clearing stage 4 add 1 to stages cleared, 3 to the cleared runs and
    // 3 to world 2.
    std::vector<bool> stageCleared(rw::GameTables::kStageNums);
    for (const Job& j : jobs) {
      if (!j.ok || j.setup.bot != b) continue;
      if (j.setup.stage >= 0) {
        ++runs;
        cleared += j.result.cleared;
        byWorld[static_cast<size_t>(j.setup.stage / 3)] += j.result.cleared;
        if (j.result.cleared) stageCleared[static_cast<size_t>(j.setup.stage)] = true;
      }
      // Outside the stage test, so challenge deaths count here as well.
      deaths += j.result.died;
      infected += j.result.infectedBeforeDeath;
    }
    std::string worlds;
    for (size_t w = 0; w < byWorld.size(); ++w) worlds += (w ? " " : "") + std::to_string(byWorld[w]);
    std::printf("| %s | %td | %d/%d | %s | %d | %d |\n", b.c_str(), std::count(stageCleared.begin(), stageCleared.end(), true),
                cleared, runs, runs ? worlds.c_str() : "-", deaths, infected);
  }
}

// The child's side of Spawn. It returns 2 for bad arguments, 1 for a run that failed and 0 once
// the result line is printed; RunAll accepts only 0. main has already checked that argv[2] to
// argv[4] exist.
int RunJob(int argc, char** argv) {
  RunSetup setup;
  setup.bot = argv[2];
  setup.stage = std::atoi(argv[3]);
  setup.seed = static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10));
  // Options come in name and value pairs, hence the step of two.
  for (int i = 5; i + 1 < argc; i += 2) {
    const std::string opt = argv[i];
    if (opt == "--max-seconds") setup.maxSeconds = std::strtof(argv[i + 1], nullptr);
    else if (opt == "--screenshot") setup.screenshot = argv[i + 1];
    else if (opt == "--at") setup.screenshotSeconds = std::strtof(argv[i + 1], nullptr);
    else if (opt == "--script-out") setup.scriptOut = argv[i + 1];
    else if (opt == "--language" && (std::string(argv[i + 1]) == "ja" || std::string(argv[i + 1]) == "en"))
      setup.language = std::string(argv[i + 1]) == "en" ? 1 : 0;
    else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (setup.stage < -1 || setup.stage >= rw::GameTables::kStageNums) {
    std::fprintf(stderr, "bench_balance: stage %d is not -1..%d\n", setup.stage, rw::GameTables::kStageNums - 1);
    return 2;
  }
  RunResult r;
  if (!rw::balance::RunOne(setup, r)) return 1;
  std::printf("RESULT %d %d %.2f %d %d %d\n", r.cleared ? 1 : 0, r.died ? 1 : 0, r.seconds, r.score, r.cycle,
              r.infectedBeforeDeath ? 1 : 0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Children pass through here too, so their logs stay off the stderr they share with the parent.
  rw::Log::SetStderrEnabled(false);
  std::string error;
  if (!rw::DataRoot::Resolve("", error)) {
    std::fprintf(stderr, "bench_balance: %s\n", error.c_str());
    return 1;
  }
  // With fewer than three words after it, --job falls through to the option loop, which prints the
  // usage and returns 2.
  if (argc >= 5 && std::strcmp(argv[1], "--job") == 0) return RunJob(argc, argv);

  std::vector<std::string> bots = rw::balance::BotNames();
  int first = 0, last = rw::GameTables::kStageNums - 1, seeds = 3, challengeSeeds = 5, parallel = kMaxJobs;
  bool stages = true, challenge = true, raw = false;
  float maxSeconds = 600;
  // An option missing its value matches no branch and ends in the usage text. Later options win:
  // --seeds sets both counts, so --challenge-seeds has effect only after it.
  for (int i = 1; i < argc; ++i) {
    const std::string opt = argv[i];
    const bool hasValue = i + 1 < argc;
    if (opt == "--bots" && hasValue) bots = Split(argv[++i]);
    else if (opt == "--stages" && hasValue) {
      // The numbers are zero-based: "3-5" is the whole second world. A lone "5" matches one number
      // and runs just that stage.
      if (std::sscanf(argv[++i], "%d-%d", &first, &last) == 1) last = first;
    } else if (opt == "--no-stages") stages = false;
    else if (opt == "--no-challenge") challenge = false;
    else if (opt == "--raw") raw = true;
    else if (opt == "--seeds" && hasValue) seeds = challengeSeeds = std::atoi(argv[++i]);
    else if (opt == "--challenge-seeds" && hasValue) challengeSeeds = std::atoi(argv[++i]);
    else if (opt == "-j" && hasValue) parallel = std::clamp(std::atoi(argv[++i]), 1, kMaxJobs);
    else if (opt == "--max-seconds" && hasValue) maxSeconds = std::strtof(argv[++i], nullptr);
    else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  // first is settled before last because it is the lower bound for last; "9-5" becomes stage 9
  // alone.
  first = std::clamp(first, 0, rw::GameTables::kStageNums - 1);
  last = std::clamp(last, first, rw::GameTables::kStageNums - 1);
  // Builds and discards each bot to check its name, so a typo stops the program before any child
  // is started.
  for (const std::string& b : bots)
    if (!rw::balance::MakeBot(b, 1)) {
      std::fprintf(stderr, "bench_balance: unknown bot %s\n", b.c_str());
      return 2;
    }

  // A stage always plays the same emissions (its row seeds the game), so on a stage the seed
  // varies only the bot: the tapper's taps, the reverser's beat, the player's pace of looking.
  // Challenge runs vary the emissions too.
  std::vector<Job> jobs;
  // The seed loop runs to the larger count and each kind checks its own limit. With the defaults,
  // seeds 1 to 3 play the stages and the challenge, while 4 and 5 play only the challenge.
  for (const std::string& b : bots)
    for (int seed = 1; seed <= std::max({seeds, challengeSeeds, 1}); ++seed) {
      const auto job = [&](int stage) {
        Job j;
        j.setup.bot = b;
        j.setup.stage = stage;
        j.setup.seed = static_cast<unsigned>(seed);
        j.setup.maxSeconds = maxSeconds;
        return j;
      };
      if (challenge && seed <= challengeSeeds) jobs.push_back(job(-1));
      if (stages && seed <= seeds)
        for (int s = first; s <= last; ++s) jobs.push_back(job(s));
    }
  char self[4096];
  // Finds this program's own file, whatever the working directory or the name it was started by.
  // readlink adds no terminator, so one byte is kept free for it.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) {
    std::fprintf(stderr, "bench_balance: cannot find its own executable\n");
    return 1;
  }
  self[n] = 0;
  RunAll(self, jobs, parallel);
  if (raw) {
    // One line per run, for scripts: bot stage seed cleared died seconds score cycle.
    for (const Job& j : jobs)
      if (j.ok)
        std::printf("%s %d %u %d %d %.2f %d %d %d\n", j.setup.bot.c_str(), j.setup.stage, j.setup.seed,
                    j.result.cleared ? 1 : 0, j.result.died ? 1 : 0, j.result.seconds, j.result.score, j.result.cycle,
                    j.result.infectedBeforeDeath ? 1 : 0);
    return 0;
  }
  if (stages) {
    std::printf("Stages: clears out of runs, and clear time in seconds of play (median (min-max)).\n\n");
    PrintStages(jobs, bots);
  }
  if (challenge) {
    std::printf("\nChallenge: seconds until the first death, cycle reached, score (median (min-max)).\n\n");
    PrintChallenge(jobs, bots);
  }
  std::printf("\nPer bot: stage clears, and deaths (stages and challenge) with an infection just before.\n\n");
  PrintSummary(jobs, bots);
  return 0;
}
