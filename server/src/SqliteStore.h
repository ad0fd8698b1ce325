// SqliteStore: the embedded store — one file in WAL mode, one writer connection and a pool of
// readers; a write is on disk (synchronous=FULL) before it is acknowledged, and concurrent score
// writes share one commit. One server process owns the file (a lock file keeps out a second one),
// so the change marks are counters in memory.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RankingStore.h"

struct sqlite3;

namespace rw {

class SqliteStore : public RankingStore {
public:
  SqliteStore(const std::string& path, int queryTimeoutMs);
  ~SqliteStore() override;

  bool MarksFollowCommitOrder() const override { return true; }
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
  void Migrate();  // opens the writer and brings the schema up to date
  class ReaderLease;
  ReaderLease Reader();
  std::optional<UserRecord> FindUser(const char* column, const std::string& value);

  // Scores waiting for the writer. One waiting thread at a time becomes the committer and writes
  // all of them in one transaction; the others sleep until their own score is done.
  struct PendingScore;
  void CommitScores(const std::vector<PendingScore*>& batch);

  std::string _path;
  int _queryTimeoutMs = 0;
  int _lockFile = -1;
  std::atomic<std::int64_t> _scoreMark{1};
  std::atomic<std::int64_t> _dateMark{1};
  std::mutex _queueLock;
  std::condition_variable _scoresDone;
  std::vector<PendingScore*> _pendingScores;
  bool _committing = false;
  std::mutex _writeLock;
  std::unique_ptr<Connection> _writer;
  std::mutex _poolLock;
  std::vector<std::unique_ptr<Connection>> _idleReaders;
};

}  // namespace rw
