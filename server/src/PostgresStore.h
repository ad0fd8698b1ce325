// PostgresStore: the shared store for several server instances — a pool of libpq connections with
// statements prepared once per connection; a commit is acknowledged only after PostgreSQL confirms it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RankingStore.h"

namespace rw {

class PostgresStore : public RankingStore {
public:
  explicit PostgresStore(const std::string& url);
  ~PostgresStore() override;

  // Concurrent transactions may commit out of seq order.
  bool MarksFollowCommitOrder() const override { return false; }
  std::int64_t ChangeMark(const ClassSchema& schema) override;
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
  class Lease;
  Lease Acquire();
  std::optional<UserRecord> FindUser(const char* column, const std::string& value);

  std::string _url;
  std::mutex _poolLock;
  std::vector<std::unique_ptr<Connection>> _idle;
};

}  // namespace rw
