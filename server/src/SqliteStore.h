// SqliteStore: the embedded store — one file in WAL mode, one writer connection and a pool of
// readers; a write is on disk (synchronous=FULL) before it is acknowledged.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RankingStore.h"

struct sqlite3;

namespace rw {

class SqliteStore : public RankingStore {
public:
  explicit SqliteStore(const std::string& path);
  ~SqliteStore() override;

  StoredRow CreateScore(const std::string& name, std::int64_t score, const std::string& date,
                        std::int64_t nowMs) override;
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

  class Connection;

protected:
  std::string Placeholder(int index) const override;
  std::vector<StoredRow> Select(const SqlStatement& statement, const ClassSchema& schema) override;
  std::vector<std::string> SelectTexts(const SqlStatement& statement) override;
  std::int64_t SelectCount(const SqlStatement& statement) override;

private:
  class ReaderLease;
  ReaderLease Reader();
  std::optional<UserRecord> FindUser(const char* column, const std::string& value);

  std::string _path;
  std::mutex _writeLock;
  std::unique_ptr<Connection> _writer;
  std::mutex _poolLock;
  std::vector<std::unique_ptr<Connection>> _idleReaders;
};

}  // namespace rw
