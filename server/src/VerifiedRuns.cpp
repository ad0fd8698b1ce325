// VerifiedRuns: the rules in the order that spends least: the file and a queue place before the
// ticket, the ticket before the re-play.
#include "VerifiedRuns.h"

#include <sodium.h>

namespace rw {

namespace {

constexpr std::int64_t kFramesPerSecond = 60;
// A score is of today or, briefly, yesterday: an older ticket can serve none, used or not.
constexpr std::int64_t kTicketLifetimeMs = 3LL * 24 * 3600 * 1000;
constexpr std::int64_t kCleanupIntervalMs = 60 * 1000;

std::string NewTicketId() {
  unsigned char bytes[16];
  randombytes_buf(bytes, sizeof bytes);
  char hex[sizeof bytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

}  // namespace

VerifiedRuns::VerifiedRuns(RankingStore& store, AccessLog& log, std::string buildId, VerifyBudget budget, int workers,
                           int waiting)
    : _store(store), _log(log), _buildId(std::move(buildId)), _queue(std::move(budget), workers, waiting) {}

nlohmann::json VerifiedRuns::IssueTicket(const std::string& userId, const nlohmann::json& params, std::int64_t nowMs) {
  const auto build = params.find("build");
  if (build == params.end() || !build->is_string()) {
    throw ParseError(ParseError::kValidationError, "build must be the game's build id.");
  }
  if (_buildId.empty() || *build != _buildId) {
    throw ParseError(ParseError::kValidationError, "This server verifies another build of the game.");
  }
  const std::string ticket = NewTicketId();
  const auto seed = static_cast<std::int64_t>(randombytes_random());  // the generator's whole uint32 range
  // Cleared now and then, not on every issue: each is a write the next ticket would wait for.
  std::int64_t last = _lastCleanupMs.load();
  if (nowMs - last >= kCleanupIntervalMs && _lastCleanupMs.compare_exchange_strong(last, nowMs)) {
    _store.DeleteTicketsIssuedBefore(nowMs - kTicketLifetimeMs);
  }
  _store.CreateTicket(ticket, TicketRecord{userId, _buildId, seed, nowMs, false});
  return {{"ticket", ticket}, {"seed", seed}};
}

void VerifiedRuns::Refuse(const std::string& userId, const std::string& reason, const std::string& detail) {
  nlohmann::json line = {{"event", "run-refused"}, {"user", userId}, {"reason", reason}};
  if (!detail.empty()) line["detail"] = detail;
  _log.Write(std::move(line));
  throw RunRefused(reason);
}

void VerifiedRuns::Check(const std::string& userId, const std::string& runName, const std::string& ticket,
                         std::int64_t claimedScore, std::int64_t nowMs) {
  const auto file = _store.FindFile(runName);
  if (!file || file->ownerId != userId) Refuse(userId, "run-not-found");
  auto place = _queue.Reserve();
  if (!place) {
    _log.Write({{"event", "run-busy"}, {"user", userId}});
    throw VerificationBusy();
  }
  const auto spent = _store.UseTicket(ticket, userId, nowMs);
  if (!spent) {
    const auto known = _store.FindTicket(ticket);
    if (!known) Refuse(userId, "unknown-ticket");
    Refuse(userId, known->userId != userId ? "another-account" : "ticket-used");
  }
  if (spent->buildId != _buildId) Refuse(userId, "wrong-build");
  const Verdict verdict = place->Verify(file->bytes);
  if (!verdict.verified) Refuse(userId, verdict.reason, verdict.detail);
  if (verdict.build != spent->buildId) Refuse(userId, "wrong-build");
  if (verdict.seed != spent->seed) Refuse(userId, "seed-mismatch");
  // A run cannot have lasted longer than its ticket has existed.
  if (verdict.frames < 0 || verdict.frames > (nowMs - spent->issuedAt) * kFramesPerSecond / 1000) {
    Refuse(userId, "run-longer-than-ticket");
  }
  if (verdict.score != claimedScore) Refuse(userId, "score-mismatch");
  _log.Write({{"event", "run-verified"}, {"user", userId}, {"score", claimedScore}, {"frames", verdict.frames}});
}

}  // namespace rw
