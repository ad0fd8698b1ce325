// PostgresStore: the shared store for several server instances — a pool of libpq connections with
// statements prepared once per connection; a commit is acknowledged only after PostgreSQL confirms it.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RankingStore.h"

namespace rw {

class PostgresStore : public RankingStore {
public:
  PostgresStore(const std::string& url, int queryTimeoutMs);
  ~PostgresStore() override;

  // Concurrent transactions may commit out of seq order.
  bool MarksFollowCommitOrder() const override { return false; }
  std::int64_t ChangeMark(const ClassSchema& schema) override;
  std::optional<std::int64_t> ChangeMarkAtHand(const ClassSchema& schema) override;
  StoredRow CreateScore(const NewScore& score, std::int64_t nowMs) override;
  void EnsureDate(const std::string& today, std::int64_t nowMs) override;
  bool CreateUser(const UserRecord& user) override;
  std::optional<UserRecord> FindUserByKey(const std::string& usernameKey) override;
  std::optional<UserRecord> FindUserById(const std::string& objectId) override;
  void UpdateUserFields(const std::string& objectId, const std::string& fieldsJson, std::int64_t nowMs) override;
  void CreateSession(const std::string& tokenHash, const std::string& userId, std::int64_t nowMs,
                     std::int64_t expiresAt) override;
  std::optional<SessionRecord> FindSession(const std::string& tokenHash) override;
  void DeleteSession(const std::string& tokenHash) override;
  void DeleteExpiredSessions(std::int64_t nowMs) override;
  void CreateTicket(const std::string& ticket, const TicketRecord& record) override;
  std::optional<TicketRecord> UseTicket(const std::string& ticket, const std::string& userId,
                                        std::int64_t nowMs) override;
  std::optional<TicketRecord> FindTicket(const std::string& ticket) override;
  void DeleteTicketsIssuedBefore(std::int64_t issuedAt) override;
  bool CreateFile(const std::string& name, const StoredFile& file, std::int64_t nowMs) override;
  std::optional<StoredFile> FindFile(const std::string& name) override;

  class Connection;

protected:
  std::string Placeholder(int index) const override;
  std::vector<StoredRow> Select(const SqlStatement& statement, const ClassSchema& schema) override;
  std::vector<std::string> SelectTexts(const SqlStatement& statement) override;
  std::int64_t SelectCount(const SqlStatement& statement) override;

private:
  class Lease;
  Lease Acquire();
  // Runs a statement; when the connection turns out dead (the server restarted), the pool is
  // emptied and the statement runs once more on a new connection.
  auto Run(const std::string& sql, const std::vector<FieldValue>& params);
  std::optional<UserRecord> FindUser(const char* column, const std::string& value);

  // A class's mark: the table's highest seq, read at most every kMarkSampleMs, combined with
  // this instance's own writes so that they show at once.
  struct Mark {
    std::atomic<std::int64_t> sampled{0};
    std::atomic<std::int64_t> sampledAtMs{-1'000'000};
    std::atomic<std::int64_t> ownWrites{0};
    std::int64_t Value() const {
      return (sampled.load(std::memory_order_acquire) << 24) + (ownWrites.load(std::memory_order_acquire) & 0xFFFFFF);
    }
  };
  Mark& MarkOf(const ClassSchema& schema) { return &schema == &ClassSchema::Date() ? _dateMark : _scoreMark; }

  std::string _url;
  int _queryTimeoutMs = 0;
  std::mutex _poolLock;
  std::vector<std::unique_ptr<Connection>> _idle;
  Mark _scoreMark;
  Mark _dateMark;
};

}  // namespace rw
