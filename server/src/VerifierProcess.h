// VerifierProcess: one re-play of an untrusted run record in a child process (the verify command
// with "-", the record on stdin), held to a CPU-time, address-space and wall-clock budget, and its
// one JSON line read back as a verdict.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rw {

struct VerifyBudget {
  std::vector<std::string> command;  // the program and its first arguments; "-" is appended
  int cpuSeconds = 3;                // RLIMIT_CPU of the child
  std::int64_t memoryBytes = 0;      // RLIMIT_AS of the child; 0: no limit
  int wallMs = 7000;                 // killed once this has passed
};

struct Verdict {
  bool verified = false;
  std::string reason;  // when refused: the verifier's key, or "verifier-failed" / "cpu-budget"
  std::int64_t score = 0;
  std::int64_t frames = 0;
  std::int64_t seed = 0;
  std::string build;
  std::string detail;  // for the log: why a child counted as failed
};

class VerifierProcess {
public:
  // Never throws for anything the child does; a child that cannot be started is "verifier-failed".
  static Verdict Run(const VerifyBudget& budget, std::string_view record);
  // The verdict a child's output and exit status stand for (a child within its CPU budget).
  static Verdict Read(const std::string& output, int waitStatus);
};

}  // namespace rw
