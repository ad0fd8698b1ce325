// SqliteStore: statements cached per connection (a bounded LRU), parameters always bound, schema
// migrated at open.
#include "SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

#include "Base64.h"
#include "Credentials.h"
#include "StatementCache.h"

namespace rw {

namespace {

// Turns schema text shared between databases into SQLite's dialect: "id {SEQ}, name {TEXT}"
// becomes "id INTEGER PRIMARY KEY, name TEXT".
std::string Expand(std::string sql) {
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"{SEQ}", "INTEGER PRIMARY KEY"},
                                   {"{TEXT}", "TEXT"}}) {
    // The search resumes at the start of the inserted text, so no replacement may contain its own
    // key or the loop would never end.
    for (size_t at = sql.find(key); at != std::string::npos; at = sql.find(key, at)) sql.replace(at, key.size(), value);
  }
  return sql;
}

}  // namespace

// One SQLite handle with its own statement cache. It is opened without SQLite's mutex, so one
// thread at a time may use it: _writeLock ensures that for the writer, a ReaderLease for each
// reader. It can't be copied or moved, because the progress handler keeps its address.
class SqliteStore::Connection {
public:
  // A reader with a time budget checks its clock every kBudgetSteps virtual-machine steps.
  Connection(const std::string& path, bool writer, int queryTimeoutMs = 0) : _queryTimeoutMs(queryTimeoutMs) {
    const int flags = writer ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    // A failed open can still leave a handle that has to be closed. The message is copied first
    // because it belongs to that handle; a null handle means SQLite couldn't allocate one, and
    // closing null does nothing.
    if (sqlite3_open_v2(path.c_str(), &_db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
      const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
      sqlite3_close(_db);
      throw std::runtime_error("cannot open the SQLite database " + path + ": " + message);
    }
    sqlite3_busy_timeout(_db, 5000);
    Exec("PRAGMA mmap_size=268435456");
    if (writer) {
      Exec("PRAGMA journal_mode=WAL");
      // In WAL mode, FULL syncs the log at each commit, so an acknowledged write survives a power
      // cut. CommitScores spreads that cost over a whole batch.
      Exec("PRAGMA synchronous=FULL");
      // A negative size counts KiB rather than pages: 32768 KiB is 32 MiB.
      Exec("PRAGMA cache_size=-32768");
    }
    // The writer is built with the default of 0, so its statements run without a time budget.
    if (_queryTimeoutMs > 0) sqlite3_progress_handler(_db, kBudgetSteps, &Connection::OverBudget, this);
  }
  // sqlite3_close refuses to close a handle that still has unfinalized statements, so the cache is
  // emptied first.
  ~Connection() {
    _statements.Clear();
    sqlite3_close(_db);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw std::runtime_error("SQLite: " + message);
    }
  }

  // A cached statement with its parameters bound; reset when the Cursor goes.
  class Cursor {
  public:
    // Borrows the statement from the connection's cache and restarts the connection's deadline.
    // The budget therefore runs from here to the last Step, including the time a caller spends on
    // rows in between, and a second Cursor on the same connection would move the deadline for
    // both.
    Cursor(Connection& connection, const std::string& sql, const std::vector<FieldValue>& params)
        : _connection(connection), _statement(connection.Prepare(sql)) {
      _connection._deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(_connection._queryTimeoutMs);
      for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so params[0] binds to index 1.
        const int index = static_cast<int>(i) + 1;
        if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
          sqlite3_bind_int64(_statement, index, *number);
        } else {
          const auto& text = std::get<std::string>(params[i]);
          // SQLITE_TRANSIENT makes SQLite copy the text. Callers often pass a braced list that is
          // destroyed as soon as the Cursor is constructed, before the first Step reads the
          // values.
          sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
      }
    }
    ~Cursor() {
      // Without the reset, the cached statement would come back half run on its next use, and an
      // unfinished read would keep its snapshot of the database open. Clearing the bindings frees
      // the copied texts.
      sqlite3_reset(_statement);
      sqlite3_clear_bindings(_statement);
    }
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // True while a row is ready; throws on errors, including constraint failures.
    bool Step() {
      const int result = sqlite3_step(_statement);
      if (result == SQLITE_ROW) return true;
      if (result == SQLITE_DONE) return false;
      // SQLite reports an interrupt when OverBudget returns nonzero; it gets its own exception
      // type so callers can tell a slow query from a broken one.
      if (result == SQLITE_INTERRUPT) throw QueryTimeout("SQLite: the statement ran past its time budget");
      throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(_connection._db));
    }
    std::int64_t Int(int column) const { return sqlite3_column_int64(_statement, column); }
    // NULL reads as an empty string. The length comes from SQLite, so text with embedded zero
    // bytes is kept whole; it is asked for after the text, since fetching the text may convert the
    // value.
    std::string Text(int column) const {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
      return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(_statement, column))) : std::string();
    }
    // Counts the rows of the connection's latest finished write, so read it after Step and while
    // still holding _writeLock.
    int Changes() const { return sqlite3_changes(_connection._db); }

  private:
    Connection& _connection;
    sqlite3_stmt* _statement;
  };

  // Runs a statement to its end and discards any rows.
  void Run(const std::string& sql, const std::vector<FieldValue>& params) {
    Cursor cursor(*this, sql, params);
    while (cursor.Step()) {
    }
  }

private:
  // The cache key is the exact SQL text, so values belong in parameters: text that varied with
  // each value would fill the bounded cache with single-use statements. The cache owns the result;
  // a Cursor must not finalize it.
  sqlite3_stmt* Prepare(const std::string& sql) {
    if (sqlite3_stmt** found = _statements.Find(sql)) return *found;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(_db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
      throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(_db));
    }
    return _statements.Insert(sql, statement);
  }

  static constexpr int kBudgetSteps = 10000;
  // Called by SQLite in the middle of a step, on the thread that runs the statement; returning 1
  // stops it.
  static int OverBudget(void* self) {
    return std::chrono::steady_clock::now() > static_cast<Connection*>(self)->_deadline ? 1 : 0;
  }

  int _queryTimeoutMs = 0;
  std::chrono::steady_clock::time_point _deadline;
  sqlite3* _db = nullptr;
  StatementCache<sqlite3_stmt*> _statements{[](sqlite3_stmt*& statement) { sqlite3_finalize(statement); }};
};

// A reader taken from the pool for one call and given back after it.
class SqliteStore::ReaderLease {
public:
  ReaderLease(SqliteStore& store, std::unique_ptr<Connection> connection)
      : _store(store), _connection(std::move(connection)) {}
  // The connection goes back to the pool even when the call threw. A lease has to end before the
  // store does, as it refers to the store's pool and lock.
  ~ReaderLease() {
    std::lock_guard lock(_store._poolLock);
    _store._idleReaders.push_back(std::move(_connection));
  }
  // Reader can still return a lease by value, because it is constructed directly in the caller's
  // variable.
  ReaderLease(const ReaderLease&) = delete;
  ReaderLease& operator=(const ReaderLease&) = delete;
  Connection& operator*() { return *_connection; }

private:
  SqliteStore& _store;
  std::unique_ptr<Connection> _connection;
};

// Takes the process lock before touching the database, then opens the writer and migrates. Readers
// are opened later, on demand.
SqliteStore::SqliteStore(const std::string& path, int queryTimeoutMs) : _path(path), _queryTimeoutMs(queryTimeoutMs) {
  if (path.empty()) throw std::runtime_error("sqlite: needs a file path");
  // Without per-allocation statistics SQLite takes no global lock on every allocation.
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  // The lock belongs to the open file, which a child process would otherwise inherit; O_CLOEXEC
  // stops a started program from holding the lock after the server has closed it.
  _lockFile = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (_lockFile < 0) throw std::runtime_error("cannot create " + path + ".lock");
  // LOCK_NB fails at once instead of waiting for the other holder. The lock counts, not the file:
  // the system drops it when the process dies, so a leftover .lock file doesn't block the next
  // start.
  if (flock(_lockFile, LOCK_EX | LOCK_NB) != 0) {
    close(_lockFile);
    throw std::runtime_error(path + " is in use by another server process (use PostgreSQL for several instances)");
  }
  try {
    Migrate();
  } catch (const std::exception& error) {
    // The destructor doesn't run when a constructor throws, so the writer and the lock are
    // released by hand, in the destructor's order.
    _writer.reset();
    close(_lockFile);
    throw std::runtime_error("the SQLite database " + path + " cannot be used: " + error.what());
  }
}

// Brings the schema up to date in one transaction. Each step adds its own version row: a new
// database reads 0 and runs both steps, one at version 1 runs only the second, and one at version
// 2 runs neither. A failure rolls back tables and version rows together, so the next start begins
// from the old state.
void SqliteStore::Migrate() {
  _writer = std::make_unique<Connection>(_path, true);
  std::lock_guard lock(_writeLock);
  _writer->Exec("BEGIN IMMEDIATE");
  try {
    _writer->Exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
    std::int64_t version = 0;
    {
      // COALESCE turns the NULL of an empty table into 0. The inner block resets this SELECT
      // before the schema statements run.
      Connection::Cursor cursor(*_writer, "SELECT COALESCE(MAX(version), 0) FROM schema_version", {});
      if (cursor.Step()) version = cursor.Int(0);
    }
    if (version < 1) {
      _writer->Exec(Expand(SchemaVersion1()));
      _writer->Exec("INSERT INTO schema_version (version) VALUES (1)");
    }
    if (version < 2) {
      _writer->Exec(Expand(SchemaVersion2()));
      _writer->Exec("INSERT INTO schema_version (version) VALUES (2)");
    }
    _writer->Exec("COMMIT");
  } catch (...) {
    _writer->Exec("ROLLBACK");
    throw;
  }
}

// Connections close before the lock is released, so another process can't get in while this one
// still has the database open.
SqliteStore::~SqliteStore() {
  {
    std::lock_guard lock(_writeLock);
    _writer.reset();
  }
  _idleReaders.clear();
  close(_lockFile);  // releases the lock
}

// A counter that moves after writes, so callers can tell whether earlier results are still
// current. Dates have their own; every other schema gets the score counter. Since a mark moves
// only after its write is committed, a query made after reading a mark sees at least the data that
// mark stands for.
std::int64_t SqliteStore::ChangeMark(const ClassSchema& schema) {
  return (&schema == &ClassSchema::Date() ? _dateMark : _scoreMark).load(std::memory_order_acquire);
}

// The mark is held in memory, so there is always a value to give without a query.
std::optional<std::int64_t> SqliteStore::ChangeMarkAtHand(const ClassSchema& schema) { return ChangeMark(schema); }

// Reuses the most recently returned reader, or opens a new one when none is idle. The pool has no
// upper bound here: it grows to the largest number of simultaneous reads and keeps those
// connections until the store is destroyed.
SqliteStore::ReaderLease SqliteStore::Reader() {
  {
    std::lock_guard lock(_poolLock);
    if (!_idleReaders.empty()) {
      auto connection = std::move(_idleReaders.back());
      _idleReaders.pop_back();
      return ReaderLease(*this, std::move(connection));
    }
  }
  // Opened outside _poolLock, so a slow open doesn't hold up threads that could take or return an
  // idle reader.
  return ReaderLease(*this, std::make_unique<Connection>(_path, false, _queryTimeoutMs));
}

// The number is ignored: SQLite fills plain "?" marks in order of appearance, so parameters must
// be listed in that same order.
std::string SqliteStore::Placeholder(int) const { return "?"; }

// Expects the statement to return seq, object id, created and updated times, then the fields in
// DataFields order; columns are read by position, not by name.
std::vector<StoredRow> SqliteStore::Select(const SqlStatement& statement, const ClassSchema& schema) {
  const auto fields = schema.DataFields();
  std::vector<StoredRow> rows;
  auto reader = Reader();
  // Declared after the lease and so destroyed before it: the statement is reset before another
  // thread can get the connection.
  Connection::Cursor cursor(*reader, statement.text, statement.params);
  while (cursor.Step()) {
    StoredRow row;
    row.seq = cursor.Int(0);
    row.objectId = cursor.Text(1);
    row.createdAt = cursor.Int(2);
    row.updatedAt = cursor.Int(3);
    row.values.reserve(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
      // The first four columns are fixed, so the third field (i = 2) is read from column 6.
      const int column = static_cast<int>(i) + 4;
      if (fields[i]->type == ClassField::Type::Integer) {
        row.values.emplace_back(cursor.Int(column));
      } else {
        row.values.emplace_back(cursor.Text(column));
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<std::string> SqliteStore::SelectTexts(const SqlStatement& statement) {
  std::vector<std::string> texts;
  auto reader = Reader();
  Connection::Cursor cursor(*reader, statement.text, statement.params);
  while (cursor.Step()) texts.push_back(cursor.Text(0));
  return texts;
}

std::int64_t SqliteStore::SelectCount(const SqlStatement& statement) {
  auto reader = Reader();
  Connection::Cursor cursor(*reader, statement.text, statement.params);
  return cursor.Step() ? cursor.Int(0) : 0;
}

// One caller's score while it waits. It lives on that caller's stack and the queue holds only a
// pointer, so the caller must not leave before done is set.
struct SqliteStore::PendingScore {
  StoredRow row;
  bool done = false;  // under _queueLock
  std::exception_ptr error;
};

// Group commit: the first caller to find no commit running writes everything queued, while the
// others wait. If B, C and D arrive while A commits, one of them then writes all three in a single
// transaction. Returns the row as it was queued, without reading seq back, or rethrows the batch's
// error.
StoredRow SqliteStore::CreateScore(const NewScore& score, std::int64_t nowMs) {
  PendingScore pending;
  pending.row.objectId = Credentials::NewObjectId();
  pending.row.createdAt = pending.row.updatedAt = nowMs;
  // CommitScores picks these by index, with the date at 2, so the order must match there.
  pending.row.values = {score.score, score.name, score.date, score.runName, score.ticket};
  std::unique_lock lock(_queueLock);
  _pendingScores.push_back(&pending);
  while (!pending.done) {
    if (_committing) {
      // After waking, a caller either finds its score done or may become the next to commit.
      _scoresDone.wait(lock);
      continue;
    }
    _committing = true;
    std::vector<PendingScore*> batch;
    // Takes the whole queue, this caller's own score included, so one round is enough for it to
    // finish.
    batch.swap(_pendingScores);
    // New scores can queue during the slow write; _committing keeps their callers from starting a
    // second commit.
    lock.unlock();
    CommitScores(batch);
    lock.lock();
    // Set under the lock. Once it is released, the owners may return and destroy their entries, so
    // the batch must not be used after that.
    for (PendingScore* each : batch) each->done = true;
    _committing = false;
    _scoresDone.notify_all();
  }
  if (pending.error) std::rethrow_exception(pending.error);
  return pending.row;
}

// Writes the batch as all or nothing: one failing insert undoes every score in it, and all their
// callers get the same error. Database errors are stored, not thrown, so that CreateScore goes on
// to mark the batch done and wake the waiters.
void SqliteStore::CommitScores(const std::vector<PendingScore*>& batch) {
  std::lock_guard lock(_writeLock);
  std::exception_ptr error;
  try {
    _writer->Exec("BEGIN IMMEDIATE");
    try {
      for (PendingScore* pending : batch) {
        const StoredRow& row = pending->row;
        // Keeps one row per distinct date; a later score of the same day changes nothing here.
        _writer->Run("INSERT INTO score_days (date) VALUES (?) ON CONFLICT (date) DO NOTHING", {row.values[2]});
        _writer->Run("INSERT INTO scores (object_id, score, name, date, run_name, ticket, created_at, updated_at) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                     {row.objectId, row.values[0], row.values[1], row.values[2], row.values[3], row.values[4],
                      row.createdAt, row.updatedAt});
      }
      _writer->Exec("COMMIT");
    } catch (...) {
      // Ends the failed transaction so that the writer can begin the next one.
      _writer->Exec("ROLLBACK");
      throw;
    }
    // Raised once per batch, after the commit; a failed batch leaves it alone.
    _scoreMark.fetch_add(1, std::memory_order_release);
  } catch (...) {
    error = std::current_exception();
  }
  for (PendingScore* pending : batch) pending->error = error;
}

// Can be repeated for the same day: an existing date keeps its row and object id, though the mark
// moves either way.
void SqliteStore::EnsureDate(const std::string& today, std::int64_t nowMs) {
  std::lock_guard lock(_writeLock);
  _writer->Run("INSERT INTO dates (object_id, today, created_at, updated_at) VALUES (?, ?, ?, ?) "
               "ON CONFLICT (today) DO NOTHING",
               {Credentials::NewObjectId(), today, nowMs, nowMs});
  _dateMark.fetch_add(1, std::memory_order_release);
}

// False when the username key is already taken. The conflict clause settles that inside the
// insert, so two simultaneous sign-ups can't both succeed.
bool SqliteStore::CreateUser(const UserRecord& user) {
  std::lock_guard lock(_writeLock);
  Connection::Cursor cursor(*_writer,
                            "INSERT INTO users (object_id, username, username_key, password_hash, fields, created_at, "
                            "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (username_key) DO NOTHING",
                            {user.objectId, user.username, user.usernameKey, user.passwordHash, user.fieldsJson,
                             user.createdAt, user.updatedAt});
  cursor.Step();
  return cursor.Changes() == 1;
}

// The column name becomes part of the SQL, so it must be a constant from the code, never input;
// only the value is bound.
std::optional<UserRecord> SqliteStore::FindUser(const char* column, const std::string& value) {
  auto reader = Reader();
  Connection::Cursor cursor(*reader,
                            std::string("SELECT object_id, username, username_key, password_hash, fields, created_at, "
                                        "updated_at FROM users WHERE ") +
                                column + " = ?",
                            {value});
  if (!cursor.Step()) return std::nullopt;
  return UserRecord{cursor.Text(0), cursor.Text(1), cursor.Text(2), cursor.Text(3),
                    cursor.Text(4), cursor.Int(5),  cursor.Int(6)};
}

std::optional<UserRecord> SqliteStore::FindUserByKey(const std::string& usernameKey) {
  return FindUser("username_key", usernameKey);
}

std::optional<UserRecord> SqliteStore::FindUserById(const std::string& objectId) { return FindUser("object_id", objectId); }

// An unknown id updates nothing and raises no error.
void SqliteStore::UpdateUserFields(const std::string& objectId, const std::string& fieldsJson, std::int64_t nowMs) {
  std::lock_guard lock(_writeLock);
  _writer->Run("UPDATE users SET fields = ?, updated_at = ? WHERE object_id = ?", {fieldsJson, nowMs, objectId});
}

void SqliteStore::CreateSession(const std::string& tokenHash, const std::string& userId, std::int64_t nowMs,
                                std::int64_t expiresAt) {
  std::lock_guard lock(_writeLock);
  _writer->Run("INSERT INTO sessions (token_hash, user_id, created_at, expires_at) VALUES (?, ?, ?, ?)",
               {tokenHash, userId, nowMs, expiresAt});
}

// Expired sessions are returned too until they are deleted; the caller has to compare the expiry
// time.
std::optional<SessionRecord> SqliteStore::FindSession(const std::string& tokenHash) {
  auto reader = Reader();
  Connection::Cursor cursor(*reader, "SELECT user_id, expires_at FROM sessions WHERE token_hash = ?", {tokenHash});
  if (!cursor.Step()) return std::nullopt;
  return SessionRecord{cursor.Text(0), cursor.Int(1)};
}

void SqliteStore::DeleteSession(const std::string& tokenHash) {
  std::lock_guard lock(_writeLock);
  _writer->Run("DELETE FROM sessions WHERE token_hash = ?", {tokenHash});
}

// A session that expires exactly at nowMs is deleted as well.
void SqliteStore::DeleteExpiredSessions(std::int64_t nowMs) {
  std::lock_guard lock(_writeLock);
  _writer->Run("DELETE FROM sessions WHERE expires_at <= ?", {nowMs});
}

void SqliteStore::CreateTicket(const std::string& ticket, const TicketRecord& record) {
  std::lock_guard lock(_writeLock);
  _writer->Run("INSERT INTO run_tickets (ticket, user_id, build_id, seed, issued_at) VALUES (?, ?, ?, ?, ?)",
               {ticket, record.userId, record.buildId, record.seed, record.issuedAt});
}

// Checks and marks the ticket in a single UPDATE, so of two simultaneous uses only one finds
// used_at still NULL. Nullopt covers an unknown ticket, another user's and a used one alike.
std::optional<TicketRecord> SqliteStore::UseTicket(const std::string& ticket, const std::string& userId,
                                                   std::int64_t nowMs) {
  std::lock_guard lock(_writeLock);
  Connection::Cursor cursor(*_writer,
                            "UPDATE run_tickets SET used_at = ? WHERE ticket = ? AND user_id = ? AND used_at IS NULL "
                            "RETURNING user_id, build_id, seed, issued_at",
                            {nowMs, ticket, userId});
  if (!cursor.Step()) return std::nullopt;
  TicketRecord record{cursor.Text(0), cursor.Text(1), cursor.Int(2), cursor.Int(3), true};
  // Runs the statement to its end, so an error on completion is thrown here; the Cursor's
  // destructor would ignore it. The record was copied first, because stepping on invalidates the
  // column values.
  while (cursor.Step()) {
  }
  return record;
}

// Looks without using the ticket up: used_at IS NOT NULL arrives as 0 or 1.
std::optional<TicketRecord> SqliteStore::FindTicket(const std::string& ticket) {
  auto reader = Reader();
  Connection::Cursor cursor(*reader,
                            "SELECT user_id, build_id, seed, issued_at, used_at IS NOT NULL FROM run_tickets WHERE ticket = ?",
                            {ticket});
  if (!cursor.Step()) return std::nullopt;
  return TicketRecord{cursor.Text(0), cursor.Text(1), cursor.Int(2), cursor.Int(3), cursor.Int(4) != 0};
}

void SqliteStore::DeleteTicketsIssuedBefore(std::int64_t issuedAt) {
  std::lock_guard lock(_writeLock);
  _writer->Run("DELETE FROM run_tickets WHERE issued_at < ?", {issuedAt});
}

// False when the name exists, and the stored file stays as it was. The bytes are kept as Base64
// because parameters are bound only as integers or text.
bool SqliteStore::CreateFile(const std::string& name, const StoredFile& file, std::int64_t nowMs) {
  std::lock_guard lock(_writeLock);
  Connection::Cursor cursor(*_writer,
                            "INSERT INTO run_files (name, owner_id, bytes_base64, created_at) VALUES (?, ?, ?, ?) "
                            "ON CONFLICT (name) DO NOTHING",
                            {name, file.ownerId, ToBase64(file.bytes), nowMs});
  cursor.Step();
  return cursor.Changes() == 1;
}

// Returns the owner along with the bytes but compares it with nobody; that decision is the
// caller's.
std::optional<StoredFile> SqliteStore::FindFile(const std::string& name) {
  auto reader = Reader();
  Connection::Cursor cursor(*reader, "SELECT owner_id, bytes_base64 FROM run_files WHERE name = ?", {name});
  if (!cursor.Step()) return std::nullopt;
  return StoredFile{cursor.Text(0), StoredBytes(cursor.Text(1))};
}

}  // namespace rw
