// VerifierProcess: what a child's line and exit status stand for, and children that misbehave
// (hang, go silent, flood, cannot start) ending as refusals, never as a stuck worker.
#include "VerifierProcess.h"

#include <sys/wait.h>

#include <gtest/gtest.h>


namespace rw {
namespace {

TEST(VerifierProcess, ALineAndExitStatusMakeOneVerdict) {
  struct Case {
    std::string output;
    int status;
    bool verified;
    const char* reason;
  };
  const std::string good = R"({"verified":true,"score":12,"frames":600,"seed":4294967295,"build":"ab"})";
  const Case cases[] = {
      {good + "\n", W_EXITCODE(0, 0), true, ""},
      {good + "\n", W_EXITCODE(1, 0), false, "verifier-failed"},       // a verdict its exit contradicts
      {good, W_EXITCODE(0, 0), false, "verifier-failed"},              // no end of line
      {good + "\n" + good + "\n", W_EXITCODE(0, 0), false, "verifier-failed"},
      {R"({"verified":true,"score":12})" "\n", W_EXITCODE(0, 0), false, "verifier-failed"},
      {R"({"verified":true,"score":"12","frames":1,"seed":1,"build":"ab"})" "\n", W_EXITCODE(0, 0), false,
       "verifier-failed"},
      {R"({"verified":false,"reason":"score-mismatch","score":3})" "\n", W_EXITCODE(1, 0), false, "score-mismatch"},
      {R"({"verified":false,"reason":"score-mismatch"})" "\n", W_EXITCODE(0, 0), false, "verifier-failed"},
      {R"({"verified":false,"reason":"Run refused: <b>"})" "\n", W_EXITCODE(1, 0), false, "verifier-failed"},
      {R"({"verified":false})" "\n", W_EXITCODE(1, 0), false, "verifier-failed"},
      {"not json\n", W_EXITCODE(1, 0), false, "verifier-failed"},
      {"", W_EXITCODE(0, 0), false, "verifier-failed"},
      {good + "\n", SIGSEGV, false, "verifier-failed"},                 // died after printing
  };
  for (const Case& c : cases) {
    const Verdict verdict = VerifierProcess::Read(c.output, c.status);
    EXPECT_EQ(verdict.verified, c.verified) << c.output;
    EXPECT_EQ(verdict.reason, c.reason) << c.output;
  }
  const Verdict verdict = VerifierProcess::Read(good + "\n", W_EXITCODE(0, 0));
  EXPECT_EQ(verdict.score, 12);
  EXPECT_EQ(verdict.frames, 600);
  EXPECT_EQ(verdict.seed, 4294967295LL);
  EXPECT_EQ(verdict.build, "ab");
}

VerifyBudget Shell(const std::string& script, int wallMs = 10'000, int cpuSeconds = 2) {
  VerifyBudget budget;
  budget.command = {"/bin/sh", "-c", script};  // the appended "-" becomes $0
  budget.cpuSeconds = cpuSeconds;
  budget.memoryBytes = 256LL * 1024 * 1024;
  budget.wallMs = wallMs;
  return budget;
}

TEST(VerifierProcess, TheRecordArrivesOnStdinAndTheLineComesBack) {
  // Larger than a pipe holds, so nothing may wait on the child reading it.
  const std::string record(300'000, 'r');
  const Verdict verdict = VerifierProcess::Run(
      Shell(R"(n=$(wc -c); echo "{\"verified\":true,\"score\":$n,\"frames\":1,\"seed\":7,\"build\":\"x\"}")"),
      record);
  EXPECT_TRUE(verdict.verified) << verdict.detail;
  EXPECT_EQ(verdict.score, 300'000);
}

TEST(VerifierProcess, ChildrenThatMisbehaveAreRefusals) {
  struct Case {
    const char* what;
    VerifyBudget budget;
    const char* reason;
  };
  const Case cases[] = {
      {"hangs", Shell("sleep 30", 300), "verifier-failed"},
      {"closes its output and hangs", Shell("exec >&-; sleep 30", 300), "verifier-failed"},
      {"floods", Shell("yes verified | head -c 100000", 10'000), "verifier-failed"},
      {"crashes", Shell("kill -SEGV $$", 10'000), "verifier-failed"},
      {"cannot start", VerifyBudget{{"/nonexistent/verifier"}, 2, 0, 10'000}, "verifier-failed"},
      {"spins past its CPU time", Shell("while :; do :; done", 30'000, 1), "cpu-budget"},
  };
  for (const Case& c : cases) {
    const Verdict verdict = VerifierProcess::Run(c.budget, "record");
    EXPECT_FALSE(verdict.verified) << c.what;
    EXPECT_EQ(verdict.reason, c.reason) << c.what << ": " << verdict.detail;
  }
}

}  // namespace
}  // namespace rw
