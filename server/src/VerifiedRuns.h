// VerifiedRuns: run tickets (a seed from the server, bound to an account, a build and a time) and
// the check of a submitted run against its ticket and its re-play, before a Score is stored.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "AccessLog.h"
#include "ParseError.h"
#include "RankingStore.h"
#include "VerifyQueue.h"

namespace rw {

// A run refused, with its reason key (logged, and named in the answer).
class RunRefused : public ParseError {
public:
  explicit RunRefused(const std::string& reason)
      : ParseError(kValidationError, "Run refused: " + reason + "."), _reason(reason) {}
  const std::string& Reason() const { return _reason; }

private:
  std::string _reason;
};

// Every verifier is busy and the queue is full: 503, to be tried again after kRetryAfterSeconds.
class VerificationBusy : public ParseError {
public:
  static constexpr int kRetryAfterSeconds = 5;
  VerificationBusy()
      : ParseError(kRequestLimitExceeded, "Runs are being verified at capacity; try again later.", 503) {}
};

class VerifiedRuns {
public:
  VerifiedRuns(RankingStore& store, AccessLog& log, std::string buildId, VerifyBudget budget, int workers, int waiting);

  // runTicket's result, {"ticket","seed"}, for `params` {"build": id}; throws ParseError 142 for
  // another build.
  nlohmann::json IssueTicket(const std::string& userId, const nlohmann::json& params, std::int64_t nowMs);

  // Passes only when the run file is the caller's, the ticket is the caller's, unused and of this
  // build, and the re-play verifies exactly `claimedScore` on the ticket's seed in no more time
  // than the ticket has existed. The ticket is spent by then, whatever the outcome.
  // Throws RunRefused, or VerificationBusy before anything is spent.
  void Check(const std::string& userId, const std::string& runName, const std::string& ticket,
             std::int64_t claimedScore, std::int64_t nowMs);

private:
  [[noreturn]] void Refuse(const std::string& userId, const std::string& reason, const std::string& detail = "");

  RankingStore& _store;
  AccessLog& _log;
  std::string _buildId;
  std::atomic<std::int64_t> _lastCleanupMs{0};
  VerifyQueue _queue;
};

}  // namespace rw
