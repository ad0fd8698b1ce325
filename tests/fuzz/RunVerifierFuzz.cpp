// libFuzzer target for the verifier: any bytes end in a verdict with a reason key, never a crash or
// a hang. Records the decoder takes are re-played by the simulation itself, with the build id and
// mode the verifier wants and a short claimed length, so the fuzzed inputs reach play.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "app/RunVerifier.h"
#include "engine/Log.h"
#include "platform/DataRoot.h"
#include "replay/BuildId.h"
#include "replay/RunRecord.h"

namespace {
// Frames a fuzzed run may claim: long enough for the run to start and take input, short enough for
// many runs a second.
constexpr uint32_t kMaxFuzzFrames = 240;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string error;
  if (!rw::DataRoot::Resolve("", error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::abort();
  }
  rw::Log::SetStderrEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rw::RunRecord record;
  rw::RecordProblem problem;
  if (!rw::DecodeRunRecord({data, size}, record, problem)) {
    if (rw::RecordErrorReason(problem.error).empty()) std::abort();
    return 0;
  }
  record.build = std::string(rw::SimulationBuildId());
  record.mode = rw::RunRecord::Mode::Challenge;
  record.frames = std::clamp<uint32_t>(record.frames, 1, kMaxFuzzFrames);
  std::erase_if(record.inputs, [&](const rw::RunInput& in) { return in.frame >= record.frames; });
  rw::VerifyLimits limits;
  limits.extraFrames = 60;
  limits.cpuSeconds = 20;
  const rw::Verdict verdict = rw::VerifyRecord(record, limits);
  if (verdict.verified == !verdict.reason.empty()) std::abort();
  const auto line = nlohmann::json::parse(verdict.Json(), nullptr, false);
  if (!line.is_object() || line.value("verified", !verdict.verified) != verdict.verified) std::abort();
  return 0;
}
