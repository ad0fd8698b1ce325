// Re-playing a record to its game over and judging the claim.
#include "app/RunVerifier.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "platform/DataRoot.h"
#include "replay/BuildId.h"

namespace rw {
namespace {

constexpr long kCpuCheckFrames = 30;

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

Verdict Refuse(std::string reason, const RunRecord* record = nullptr) {
  Verdict v;
  v.reason = std::move(reason);
  if (record) {
    v.score = record->score;
    v.frames = record->frames;
    v.seed = record->seed;
    v.build = record->build;
  }
  return v;
}

}  // namespace

std::string Verdict::Json() const {
  nlohmann::ordered_json j;
  j["verified"] = verified;
  if (!verified) j["reason"] = reason;
  if (score) j["score"] = *score;
  if (frames) j["frames"] = *frames;
  if (seed) j["seed"] = *seed;
  if (build) j["build"] = *build;
  return j.dump();
}

Verdict VerifyRecord(const RunRecord& record, const VerifyLimits& limits) {
  if (record.build != SimulationBuildId()) return Refuse("wrong-build", &record);
  if (record.mode != RunRecord::Mode::Challenge) return Refuse("not-challenge", &record);
  Time::Reset();  // the replay's run starts in its first frame, whatever ran in this process before
  CommandLine options;
  options.headless = true;
  options.simulationOnly = true;
  // The replay ends at its game over; one whose inputs stop before it is cut off a little after the
  // claimed end (its run starts in the first frame).
  options.frames = 1 + static_cast<long>(record.frames) + static_cast<long>(limits.extraFrames);
  bool ran = false, overBudget = false;
  const double cpuLimit = limits.cpuSeconds > 0 ? CpuSeconds() + limits.cpuSeconds : 0;
  GameApp app(options);
  app.Replay(record);
  app.StopWhen([&] {
    ran = true;
    // Reading the CPU clock is a system call: twice a second of play is soon enough.
    overBudget = cpuLimit > 0 && Time::frameCount % kCpuCheckFrames == 0 && CpuSeconds() > cpuLimit;
    return overBudget;
  });
  app.Run();
  if (!ran) return Refuse("verifier-failed", &record);  // the game did not start (logged)
  if (overBudget) return Refuse("cpu-budget", &record);
  const RunRecord& run = app.LastRun();
  if (run.frames == 0) return Refuse("not-game-over", &record);  // the replay never finished its run
  Verdict v;
  v.score = run.score;
  v.frames = run.frames;
  v.seed = record.seed;
  v.build = record.build;
  if (run.score != record.score)
    v.reason = "score-mismatch";
  else if (run.frames != record.frames)
    v.reason = "frames-mismatch";
  else
    v.verified = true;
  return v;
}

int VerifyCommand(int argc, const char* const* argv) {
  VerifyLimits limits;
  limits.cpuSeconds = VerifyLimits::kDefaultCpuSeconds;
  std::string path;
  bool usage = argc < 3 || std::string_view(argv[1]) != "--verify";
  if (!usage) path = argv[2];
  for (int i = 3; i < argc && !usage; i += 2) {
    char* end = nullptr;
    const double seconds = i + 1 < argc ? std::strtod(argv[i + 1], &end) : 0;
    usage = std::string_view(argv[i]) != "--cpu-seconds" || !end || *end != '\0' || !(seconds > 0);
    limits.cpuSeconds = seconds;
  }
  if (usage) {
    std::fprintf(stderr, "usage: %s --verify FILE|- [--cpu-seconds S]\n", argc > 0 ? argv[0] : "ringwash-server");
    return 2;
  }
  Verdict verdict;
  RunRecord record;
  RecordProblem problem;
  std::string error;
  if (!ReadRunRecordFile(path, record, problem)) {
    Log::Warning("Verify: " + problem.message);
    verdict = Refuse(std::string(RecordErrorReason(problem.error)));
  } else if (!DataRoot::Resolve("", error)) {
    Log::Error("Verify: " + error);
    verdict = Refuse("verifier-failed", &record);
  } else {
    verdict = VerifyRecord(record, limits);
  }
  if (!verdict.verified) Log::Info("Verify: refused, " + verdict.reason);
  std::printf("%s\n", verdict.Json().c_str());
  std::fflush(stdout);
  return verdict.verified ? 0 : 1;
}

}  // namespace rw
