// RankingStore: the database behind the server (users, sessions, scores, dates), with the plans
// for the ranking's questions shared by every store and the SQL left to each one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "ClassQuery.h"

namespace rw {

struct StoredRow {
  std::int64_t seq = 0;  // insertion order; breaks ties between equal sort keys
  std::string objectId;
  std::int64_t createdAt = 0;  // unix milliseconds
  std::int64_t updatedAt = 0;
  std::vector<FieldValue> values;  // the schema's data fields, in order
};

struct UserRecord {
  std::string objectId;
  std::string username;
  std::string usernameKey;
  std::string passwordHash;
  std::string fieldsJson = "{}";  // custom string fields
  std::int64_t createdAt = 0;
  std::int64_t updatedAt = 0;
};

// A run ticket: the seed the server gave an account for one challenge of one build.
struct TicketRecord {
  std::string userId;
  std::string buildId;
  std::int64_t seed = 0;
  std::int64_t issuedAt = 0;  // unix milliseconds
  bool used = false;
};

// An uploaded file (a run record), kept in the database so every instance can serve it.
struct StoredFile {
  std::string ownerId;
  std::string bytes;
};

// What a new Score holds beside the server's own fields.
struct NewScore {
  std::string name;
  std::int64_t score = 0;
  std::string date;
  std::string runName;  // empty: no run record
  std::string ticket;
};

struct SessionRecord {
  std::string userId;
  std::int64_t expiresAt = 0;
};

// A read that ran past the store's time budget: a scan or sort the indexes do not serve.
class QueryTimeout : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A bound parameter and the SQL text that uses it; placeholders are the store's own.
struct SqlStatement {
  std::string text;
  std::vector<FieldValue> params;
};

class RankingStore {
public:
  virtual ~RankingStore() = default;

  // "sqlite:PATH" or "postgresql://..." / "postgres://..."; creates and migrates the schema.
  // A statement running longer than queryTimeoutMs (0: no limit) is stopped with QueryTimeout.
  // Throws std::runtime_error with a message that holds no password.
  static std::unique_ptr<RankingStore> Open(const std::string& url, int queryTimeoutMs);

  // Top-by-score reads of a range of days go one index-ordered read per stored day, merged;
  // everything else is one SQL query.
  std::vector<StoredRow> Find(const ClassQuery& query);
  std::int64_t Count(const ClassQuery& query);

  // Days before this "yy/MM/dd" text take no more scores (the server accepts only today's and,
  // briefly, yesterday's), so their top lists are kept once read.
  void SetFirstOpenDay(const std::string& day);

  // Changes whenever an object of the class is added (objects are never changed or deleted).
  virtual std::int64_t ChangeMark(const ClassSchema& schema) = 0;
  // The same mark when it is known without asking the database (so on an event loop); else none.
  virtual std::optional<std::int64_t> ChangeMarkAtHand(const ClassSchema& schema) = 0;
  // True when marks grow in commit order, so an unchanged mark proves an answer still holds.
  virtual bool MarksFollowCommitOrder() const = 0;

  virtual StoredRow CreateScore(const NewScore& score, std::int64_t nowMs) = 0;
  virtual void EnsureDate(const std::string& today, std::int64_t nowMs) = 0;

  // False when the name key is already taken.
  virtual bool CreateUser(const UserRecord& user) = 0;
  virtual std::optional<UserRecord> FindUserByKey(const std::string& usernameKey) = 0;
  virtual std::optional<UserRecord> FindUserById(const std::string& objectId) = 0;
  virtual void UpdateUserFields(const std::string& objectId, const std::string& fieldsJson, std::int64_t nowMs) = 0;

  virtual void CreateSession(const std::string& tokenHash, const std::string& userId, std::int64_t nowMs,
                             std::int64_t expiresAt) = 0;
  virtual std::optional<SessionRecord> FindSession(const std::string& tokenHash) = 0;
  virtual void DeleteSession(const std::string& tokenHash) = 0;
  virtual void DeleteExpiredSessions(std::int64_t nowMs) = 0;

  virtual void CreateTicket(const std::string& ticket, const TicketRecord& record) = 0;
  // Marks the account's unused ticket used and returns it, in one statement, so two submissions
  // of one ticket (to any instances) cannot both pass; nullopt when there is no such ticket.
  virtual std::optional<TicketRecord> UseTicket(const std::string& ticket, const std::string& userId,
                                                std::int64_t nowMs) = 0;
  virtual std::optional<TicketRecord> FindTicket(const std::string& ticket) = 0;
  virtual void DeleteTicketsIssuedBefore(std::int64_t issuedAt) = 0;

  // False when the name is taken.
  virtual bool CreateFile(const std::string& name, const StoredFile& file, std::int64_t nowMs) = 0;
  virtual std::optional<StoredFile> FindFile(const std::string& name) = 0;

protected:
  // "?" for SQLite, "$n" for PostgreSQL.
  virtual std::string Placeholder(int index) const = 0;
  virtual std::vector<StoredRow> Select(const SqlStatement& statement, const ClassSchema& schema) = 0;
  virtual std::vector<std::string> SelectTexts(const SqlStatement& statement) = 0;
  virtual std::int64_t SelectCount(const SqlStatement& statement) = 0;

  // The schema, in SQL both stores accept; {SEQ} is the auto-numbered key column and {TEXT} a
  // text column that compares byte by byte (date texts must sort as dates).
  static const char* SchemaVersion1();
  // Run records and tickets; rows from before have no run.
  static const char* SchemaVersion2();
  // File bytes are kept as base64 text, which both stores bind alike.
  static std::string StoredBytes(const std::string& base64);

private:
  struct Filter {
    std::string text;
    std::vector<FieldValue> params;
  };
  Filter WhereClause(const ClassQuery& query, int firstParam) const;
  bool TopScoresByDay(const ClassQuery& query, std::vector<StoredRow>& rows);
  // A day's best `count` rows, only those scoring at least minScore unless the day is closed
  // (then its whole list is read once and kept).
  std::vector<StoredRow> TopScoresOfDay(const std::string& day, std::int64_t count, std::int64_t minScore,
                                         bool withRunOnly);

  std::mutex _closedDaysLock;
  std::string _firstOpenDay;
  std::map<std::tuple<std::string, std::int64_t, bool>, std::vector<StoredRow>> _closedDays;
  size_t _closedDayRows = 0;
};

}  // namespace rw
