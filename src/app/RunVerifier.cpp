// Re-playing a record to its game over and judging the claim.
#include "app/RunVerifier.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/controller/SaveSystem.h"
#include "game/level/TestLevel.h"
#include "platform/DataRoot.h"
#include "replay/BuildId.h"

namespace rw {
namespace {

constexpr long kCpuCheckFrames = 30;

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// A save folder of the run's own, removed with it: it holds the player's options the record names,
// and the game writes its save at game over.
class TempSaveFolder {
 public:
  TempSaveFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ringwash-verify-XXXXXX").string();
    if (mkdtemp(pattern.data())) _path = pattern;
  }
  ~TempSaveFolder() {
    std::error_code ignored;
    if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
  }
  TempSaveFolder(const TempSaveFolder&) = delete;
  TempSaveFolder& operator=(const TempSaveFolder&) = delete;
  const std::string& Path() const { return _path; }

 private:
  std::string _path;
};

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
  TempSaveFolder saves;
  if (saves.Path().empty() || !SaveSystem(saves.Path()).SetLeftHanded(record.leftHanded)) {
    Log::Error("Verify: no temporary save folder");
    return Refuse("verifier-failed", &record);
  }
  CommandLine options;
  options.headless = true;
  options.simulationOnly = true;
  options.scene = "TestLevel";
  options.mode = "challenge";
  options.seed = record.seed;
  options.saveDir = saves.Path();
  // The run ends at its game over; a record whose inputs stop before it is cut off a little after
  // the claimed end.
  options.frames = static_cast<long>(record.frames) + static_cast<long>(limits.extraFrames);

  enum class End { None, GameOver, LeftPlay, CpuBudget } end = End::None;
  int64_t score = 0;
  long endFrame = 0;
  const double cpuLimit = limits.cpuSeconds > 0 ? CpuSeconds() + limits.cpuSeconds : 0;
  bool playSeen = false;
  Handle<TestLevel> levelHandle;
  GameApp app(options);
  app.Replay(record);
  app.StopWhen([&] {
    endFrame = Time::frameCount;
    // Reading the CPU clock is a system call: twice a second of play is soon enough.
    if (cpuLimit > 0 && Time::frameCount % kCpuCheckFrames == 0 && CpuSeconds() > cpuLimit) {
      end = End::CpuBudget;
      return true;
    }
    // Looked up again only once the play scene's level is gone (a search each frame would cost
    // more than the frame).
    TestLevel* level = levelHandle.Get();
    if (!level) levelHandle = level = World::Current().FindObjectOfType<TestLevel>();
    if (!level) {
      // The play scene left (its pause menu leads out) before any game over.
      end = playSeen ? End::LeftPlay : End::None;
      return playSeen;
    }
    playSeen = true;
    score = level->Score().Score();
    if (!level->HasGameOverStarted()) return false;
    end = End::GameOver;
    return true;
  });
  if (app.Run() != 0) return Refuse("verifier-failed", &record);

  Verdict v;
  v.score = score;
  v.frames = static_cast<uint32_t>(endFrame);
  v.seed = record.seed;
  v.build = record.build;
  switch (end) {
    case End::CpuBudget: v.reason = "cpu-budget"; break;
    case End::None:
    case End::LeftPlay: v.reason = "not-game-over"; break;
    case End::GameOver:
      if (score != record.score)
        v.reason = "score-mismatch";
      else if (static_cast<uint32_t>(endFrame) != record.frames)
        v.reason = "frames-mismatch";
      else
        v.verified = true;
      break;
  }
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
