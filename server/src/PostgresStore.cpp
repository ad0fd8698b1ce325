// PostgresStore: libpq with text parameters, a connection pool that drops dead connections and
// retries once on a fresh one, a bounded cache of prepared statements, and migration under an
// advisory lock.
#include "PostgresStore.h"

#include <libpq-fe.h>

#include <chrono>
#include <stdexcept>

#include "Base64.h"
#include "Credentials.h"
#include "StatementCache.h"

namespace rw {

namespace {

// Keeps scores, users, sessions, tickets and files in PostgreSQL. The constructor brings the
// schema up to date in one transaction; after that the data methods pass their SQL to Run, which
// leases a connection, executes a prepared statement and has the whole result before the lease
// ends. Threads share the idle list, guarded by _poolLock, and the change marks, which are
// atomics. A connection belongs to one lease at a time, since libpq forbids two threads using one
// at once.
constexpr const char* kMigrationLockId = "7264";  // one migration at a time across instances
constexpr std::int64_t kMarkSampleMs = 50;         // other instances' writes show within this

// Fills in PostgreSQL's spelling of the schema's placeholders. The search resumes where the
// replacement starts, which ends because neither replacement contains a placeholder. The C
// collation compares text byte by byte, whatever the database's locale.
std::string Expand(std::string sql) {
  for (const auto& [key, value] :
       {std::pair<std::string, std::string>{"{SEQ}", "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY"},
        {"{TEXT}", "TEXT COLLATE \"C\""}}) {
    for (size_t at = sql.find(key); at != std::string::npos; at = sql.find(key, at)) sql.replace(at, key.size(), value);
  }
  return sql;
}

std::int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// An SQL NULL arrives from PQgetvalue as an empty string and so reads as 0.
std::int64_t ToInt64(const char* text) { return std::strtoll(text, nullptr, 10); }

// A statement failed because its connection is gone, not because of the statement.
class ConnectionLost : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

}  // namespace

class PostgresStore::Connection {
public:
  Connection(const std::string& url, int queryTimeoutMs) : _conn(PQconnectdb(url.c_str())) {
    if (PQstatus(_conn) != CONNECTION_OK) {
      // PQconnectdb returns a handle even on failure, and its message must be copied before
      // PQfinish frees it.
      const std::string message = PQerrorMessage(_conn);
      PQfinish(_conn);
      throw std::runtime_error("cannot connect to PostgreSQL: " + message);
    }
    // Notices ("already exists, skipping" on every start) would land between the JSON lines of
    // the access log on stderr; nothing in them needs acting on.
    PQsetNoticeProcessor(_conn, [](void*, const char*) {}, nullptr);
    // In milliseconds and for the whole session; a statement cut off by it comes back through
    // Check as QueryTimeout. Zero or less leaves the server's own setting.
    if (queryTimeoutMs > 0) Exec("SET statement_timeout = " + std::to_string(queryTimeoutMs));
  }
  ~Connection() { PQfinish(_conn); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool IsBroken() const { return PQstatus(_conn) != CONNECTION_OK; }
  // An idle connection has nothing to read; a server that restarted or ended it has sent its
  // goodbye and closed, which reading now notices without a round trip.
  bool IsAlive() { return PQconsumeInput(_conn) == 1 && !IsBroken(); }

  // A finished result; freed when it goes.
  class Result {
  public:
    explicit Result(PGresult* result) : _result(result) {}
    ~Result() { PQclear(_result); }
    Result(Result&& other) noexcept : _result(other._result) { other._result = nullptr; }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    PGresult* Get() const { return _result; }
    int Rows() const { return PQntuples(_result); }
    std::string Text(int row, int column) const { return PQgetvalue(_result, row, column); }
    std::int64_t Int(int row, int column) const { return ToInt64(PQgetvalue(_result, row, column)); }
    // PQcmdTuples gives the count as text: 0 for an insert that ON CONFLICT skipped, which is how
    // CreateUser and CreateFile notice a taken key.
    int Affected() const { return std::atoi(PQcmdTuples(_result)); }

  private:
    PGresult* _result;
  };

  void Exec(const std::string& sql) {
    Result result(PQexec(_conn, sql.c_str()));
    Check(result);
  }

  Result Run(const std::string& sql, const std::vector<FieldValue>& params) {
    const std::string& name = Prepared(sql);
    std::vector<std::string> texts;
    texts.reserve(params.size());
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& param : params) {
      if (const auto* number = std::get_if<std::int64_t>(&param)) {
        texts.push_back(std::to_string(*number));
      } else {
        texts.push_back(std::get<std::string>(param));
      }
    }
    // Pointers are taken only once texts is complete, since a vector that grew would move short
    // strings and leave them dangling. Null lengths and formats mean NUL-terminated text: the
    // number 5 travels as "5" and the server converts it.
    for (const auto& text : texts) values.push_back(text.c_str());
    Result result(PQexecPrepared(_conn, name.c_str(), static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0));
    Check(result);
    return result;
  }

private:
  // Connection loss is tested before the SQLSTATE because the store's Run retries on it alone. The
  // result may be null then; libpq reports that as a fatal error with an empty message, so the
  // text comes from the connection.
  void Check(const Result& result) const {
    const ExecStatusType status = PQresultStatus(result.Get());
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    const char* message = PQresultErrorMessage(result.Get());
    const std::string text = std::string("PostgreSQL: ") + (message && *message ? message : PQerrorMessage(_conn));
    if (IsBroken()) throw ConnectionLost(text);
    const char* state = PQresultErrorField(result.Get(), PG_DIAG_SQLSTATE);
    if (state && std::string_view(state) == "57014") throw QueryTimeout(text);  // query_canceled
    throw std::runtime_error(text);
  }

  // Prepared statements live in the server session, so each connection has its own cache, keyed by
  // the exact SQL text. The first text becomes s1, the next new one s2. A failed prepare throws
  // before Insert and leaves no entry behind.
  const std::string& Prepared(const std::string& sql) {
    if (const std::string* found = _prepared.Find(sql)) return *found;
    std::string name = "s" + std::to_string(++_lastPrepared);
    Result result(PQprepare(_conn, name.c_str(), sql.c_str(), 0, nullptr));
    Check(result);
    return _prepared.Insert(sql, std::move(name));
  }

  PGconn* _conn;
  std::uint64_t _lastPrepared = 0;  // names are never reused, so a DEALLOCATE cannot hit a newer one
  StatementCache<std::string> _prepared{[this](std::string& name) {
    if (!IsBroken()) PQclear(PQexec(_conn, ("DEALLOCATE " + name).c_str()));
  }};
};

// A connection taken from the pool for one call; a broken one is dropped instead of given back.
class PostgresStore::Lease {
public:
  Lease(PostgresStore& store, std::unique_ptr<Connection> connection) : _store(store), _connection(std::move(connection)) {}
  // A broken connection is closed by the unique_ptr instead. The deleted copy also rules out
  // moving, so _connection is still set here; Acquire returns its leases by elision.
  ~Lease() {
    if (_connection->IsBroken()) return;
    std::lock_guard lock(_store._poolLock);
    _store._idle.push_back(std::move(_connection));
  }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  Connection* operator->() { return _connection.get(); }

private:
  PostgresStore& _store;
  std::unique_ptr<Connection> _connection;
};

// Every step stays on this one connection, which owns the transaction and the advisory lock; the
// store's Run could pick another. The version is read after the lock, so an instance that waited
// sees what the first one did. A new database reads 0 and takes both steps, version 1 only the
// second, version 2 neither. Each step commits together with its version row, and the end of the
// transaction also ends the lock and the local timeout.
PostgresStore::PostgresStore(const std::string& url, int queryTimeoutMs) : _url(url), _queryTimeoutMs(queryTimeoutMs) {
  auto connection = Acquire();
  connection->Exec("BEGIN");
  try {
    connection->Exec("SET LOCAL statement_timeout = 0");  // another instance may hold the lock a while
    connection->Exec(std::string("SELECT pg_advisory_xact_lock(") + kMigrationLockId + ")");
    connection->Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    const auto version = connection->Run("SELECT COALESCE(MAX(version), 0) FROM schema_version", {});
    if (version.Int(0, 0) < 1) {
      connection->Exec(Expand(SchemaVersion1()));
      connection->Exec("INSERT INTO schema_version (version) VALUES (1)");
    }
    if (version.Int(0, 0) < 2) {
      connection->Exec(Expand(SchemaVersion2()));
      connection->Exec("INSERT INTO schema_version (version) VALUES (2)");
    }
    connection->Exec("COMMIT");
  } catch (...) {
    connection->Exec("ROLLBACK");
    throw;
  }
}

PostgresStore::~PostgresStore() = default;

// Takes the connection returned last, dropping dead ones on the way, and opens a new one when the
// list is empty instead of waiting. The lock covers only the list, so a slow connect holds up no
// other thread.
PostgresStore::Lease PostgresStore::Acquire() {
  while (true) {
    std::unique_ptr<Connection> connection;
    {
      std::lock_guard lock(_poolLock);
      if (_idle.empty()) break;
      connection = std::move(_idle.back());
      _idle.pop_back();
    }
    if (connection->IsAlive()) return Lease(*this, std::move(connection));
  }
  return Lease(*this, std::make_unique<Connection>(_url, _queryTimeoutMs));
}

// When the catch runs, the temporary lease is gone and its broken connection with it. A second
// loss reaches the caller; timeouts and SQL errors do so at once. The result stays usable after
// the lease ends because libpq has already read it whole.
auto PostgresStore::Run(const std::string& sql, const std::vector<FieldValue>& params) {
  try {
    return Acquire()->Run(sql, params);
  } catch (const ConnectionLost&) {
    {
      std::lock_guard lock(_poolLock);
      _idle.clear();  // they share the fate of this one
    }
    return Acquire()->Run(sql, params);
  }
}

std::string PostgresStore::Placeholder(int index) const { return "$" + std::to_string(index); }

// The statement must select seq, object id, creation and update time, then the data fields in
// DataFields order, since columns are read by position: field 0 is column 4, field 2 is column 6.
std::vector<StoredRow> PostgresStore::Select(const SqlStatement& statement, const ClassSchema& schema) {
  const auto fields = schema.DataFields();
  const auto result = Run(statement.text, statement.params);
  std::vector<StoredRow> rows;
  rows.reserve(static_cast<size_t>(result.Rows()));
  for (int r = 0; r < result.Rows(); ++r) {
    StoredRow row;
    row.seq = result.Int(r, 0);
    row.objectId = result.Text(r, 1);
    row.createdAt = result.Int(r, 2);
    row.updatedAt = result.Int(r, 3);
    row.values.reserve(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
      const int column = static_cast<int>(i) + 4;
      if (fields[i]->type == ClassField::Type::Integer) {
        row.values.emplace_back(result.Int(r, column));
      } else {
        row.values.emplace_back(result.Text(r, column));
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> PostgresStore::SelectTexts(const SqlStatement& statement) {
  const auto result = Run(statement.text, statement.params);
  std::vector<std::string> texts;
  for (int r = 0; r < result.Rows(); ++r) texts.push_back(result.Text(r, 0));
  return texts;
}

std::int64_t PostgresStore::SelectCount(const SqlStatement& statement) {
  const auto result = Run(statement.text, statement.params);
  return result.Rows() > 0 ? result.Int(0, 0) : 0;
}

std::int64_t PostgresStore::ChangeMark(const ClassSchema& schema) {
  if (auto known = ChangeMarkAtHand(schema)) return *known;
  Mark& mark = MarkOf(schema);
  // Other instances write too, so the table itself is asked now and then.
  mark.sampled.store(SelectCount({"SELECT COALESCE(MAX(seq), 0) FROM " + schema.table, {}}), std::memory_order_release);
  // Stored after the sample, with release; ChangeMarkAtHand reads the time with acquire, so a
  // thread that sees the new time also sees the new sample.
  mark.sampledAtMs.store(SteadyMs(), std::memory_order_release);
  return mark.Value();
}

// Makes no query, so it does not wait on the database. A sample 49 ms old still counts; at 50 ms
// the answer is nullopt and the asking is left to ChangeMark.
std::optional<std::int64_t> PostgresStore::ChangeMarkAtHand(const ClassSchema& schema) {
  const Mark& mark = MarkOf(schema);
  if (SteadyMs() - mark.sampledAtMs.load(std::memory_order_acquire) >= kMarkSampleMs) return std::nullopt;
  return mark.Value();
}

// The returned row is built from the arguments, not read back, so it lacks the seq the database
// assigned. Parameters are numbered by their place in the list: the time is $5 and fills both
// timestamps.
StoredRow PostgresStore::CreateScore(const NewScore& score, std::int64_t nowMs) {
  StoredRow row;
  row.objectId = Credentials::NewObjectId();
  row.createdAt = row.updatedAt = nowMs;
  row.values = {score.score, score.name, score.date, score.runName, score.ticket};
  // One statement, so the day and the score commit together.
  Run(
      "WITH day AS (INSERT INTO score_days (date) VALUES ($4) ON CONFLICT (date) DO NOTHING) "
      "INSERT INTO scores (object_id, score, name, date, run_name, ticket, created_at, updated_at) "
      "VALUES ($1, $2, $3, $4, $6, $7, $5, $5)",
      {row.objectId, score.score, score.name, score.date, nowMs, score.runName, score.ticket});
  // Counted only after Run has returned, so a failed insert adds nothing and whoever sees the new
  // count can already read the row.
  _scoreMark.ownWrites.fetch_add(1, std::memory_order_acq_rel);
  return row;
}

void PostgresStore::EnsureDate(const std::string& today, std::int64_t nowMs) {
  Run("INSERT INTO dates (object_id, today, created_at, updated_at) VALUES ($1, $2, $3, $3) "
                 "ON CONFLICT (today) DO NOTHING",
                 {Credentials::NewObjectId(), today, nowMs});
  _dateMark.ownWrites.fetch_add(1, std::memory_order_acq_rel);
}

// The unique key decides, not a lookup beforehand: of two simultaneous sign-ups with one key, one
// gets true and the other false. Other violated constraints throw.
bool PostgresStore::CreateUser(const UserRecord& user) {
  const auto result = Run(
      "INSERT INTO users (object_id, username, username_key, password_hash, fields, created_at, updated_at) "
      "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (username_key) DO NOTHING",
      {user.objectId, user.username, user.usernameKey, user.passwordHash, user.fieldsJson, user.createdAt,
       user.updatedAt});
  return result.Affected() == 1;
}

// The column is joined into the SQL because a parameter cannot stand for an identifier, so it must
// be a literal from this code; the value goes as $1.
std::optional<UserRecord> PostgresStore::FindUser(const char* column, const std::string& value) {
  const auto result = Run(std::string("SELECT object_id, username, username_key, password_hash, fields, "
                                                 "created_at, updated_at FROM users WHERE ") +
                                         column + " = $1",
                                     {value});
  if (result.Rows() == 0) return std::nullopt;
  return UserRecord{result.Text(0, 0), result.Text(0, 1), result.Text(0, 2), result.Text(0, 3),
                    result.Text(0, 4), result.Int(0, 5),  result.Int(0, 6)};
}

std::optional<UserRecord> PostgresStore::FindUserByKey(const std::string& usernameKey) {
  return FindUser("username_key", usernameKey);
}

std::optional<UserRecord> PostgresStore::FindUserById(const std::string& objectId) {
  return FindUser("object_id", objectId);
}

void PostgresStore::UpdateUserFields(const std::string& objectId, const std::string& fieldsJson, std::int64_t nowMs) {
  Run("UPDATE users SET fields = $1, updated_at = $2 WHERE object_id = $3", {fieldsJson, nowMs, objectId});
}

void PostgresStore::CreateSession(const std::string& tokenHash, const std::string& userId, std::int64_t nowMs,
                                  std::int64_t expiresAt) {
  Run("INSERT INTO sessions (token_hash, user_id, created_at, expires_at) VALUES ($1, $2, $3, $4)",
                 {tokenHash, userId, nowMs, expiresAt});
}

// Does not look at the expiry: a session past it is still found until it is deleted, and the
// caller gets expires_at to compare.
std::optional<SessionRecord> PostgresStore::FindSession(const std::string& tokenHash) {
  const auto result = Run("SELECT user_id, expires_at FROM sessions WHERE token_hash = $1", {tokenHash});
  if (result.Rows() == 0) return std::nullopt;
  return SessionRecord{result.Text(0, 0), result.Int(0, 1)};
}

void PostgresStore::DeleteSession(const std::string& tokenHash) {
  Run("DELETE FROM sessions WHERE token_hash = $1", {tokenHash});
}

void PostgresStore::DeleteExpiredSessions(std::int64_t nowMs) {
  Run("DELETE FROM sessions WHERE expires_at <= $1", {nowMs});
}

void PostgresStore::CreateTicket(const std::string& ticket, const TicketRecord& record) {
  Run("INSERT INTO run_tickets (ticket, user_id, build_id, seed, issued_at) VALUES ($1, $2, $3, $4, $5)",
      {ticket, record.userId, record.buildId, record.seed, record.issuedAt});
}

// Checking and marking are one UPDATE, so of two simultaneous calls the row lock lets one win; the
// other then finds used_at set and gets nullopt. An unknown ticket or another user's gives nullopt
// too, and FindTicket can tell these cases apart.
std::optional<TicketRecord> PostgresStore::UseTicket(const std::string& ticket, const std::string& userId,
                                                     std::int64_t nowMs) {
  const auto result = Run(
      "UPDATE run_tickets SET used_at = $1 WHERE ticket = $2 AND user_id = $3 AND used_at IS NULL "
      "RETURNING user_id, build_id, seed, issued_at",
      {nowMs, ticket, userId});
  if (result.Rows() == 0) return std::nullopt;
  return TicketRecord{result.Text(0, 0), result.Text(0, 1), result.Int(0, 2), result.Int(0, 3), true};
}

std::optional<TicketRecord> PostgresStore::FindTicket(const std::string& ticket) {
  // The cast to int matters: a boolean arrives as "t" or "f", and ToInt64 would read both as 0.
  const auto result = Run(
      "SELECT user_id, build_id, seed, issued_at, (used_at IS NOT NULL)::int FROM run_tickets WHERE ticket = $1", {ticket});
  if (result.Rows() == 0) return std::nullopt;
  return TicketRecord{result.Text(0, 0), result.Text(0, 1), result.Int(0, 2), result.Int(0, 3), result.Int(0, 4) != 0};
}

void PostgresStore::DeleteTicketsIssuedBefore(std::int64_t issuedAt) {
  Run("DELETE FROM run_tickets WHERE issued_at < $1", {issuedAt});
}

// The bytes go in as Base64 because a text parameter ends at the first NUL, which a file may
// contain. False means the name is taken and the stored file was left as it was.
bool PostgresStore::CreateFile(const std::string& name, const StoredFile& file, std::int64_t nowMs) {
  const auto result = Run(
      "INSERT INTO run_files (name, owner_id, bytes_base64, created_at) VALUES ($1, $2, $3, $4) "
      "ON CONFLICT (name) DO NOTHING",
      {name, file.ownerId, ToBase64(file.bytes), nowMs});
  return result.Affected() == 1;
}

std::optional<StoredFile> PostgresStore::FindFile(const std::string& name) {
  const auto result = Run("SELECT owner_id, bytes_base64 FROM run_files WHERE name = $1", {name});
  if (result.Rows() == 0) return std::nullopt;
  return StoredFile{result.Text(0, 0), StoredBytes(result.Text(0, 1))};
}

}  // namespace rw
