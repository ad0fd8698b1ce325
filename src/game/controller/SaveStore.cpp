// SQLite-backed keyed records and integer preferences, with recovery from a broken file.
#include "game/controller/SaveStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>

#include "engine/Log.h"
#include "platform/PersistentStorage.h"

namespace rw {

namespace {

// Keeps text records and integer preferences in two SQLite tables, falling back step by step when
// the database file cannot be used. The constructor runs Open, which checks the file, creates
// missing tables and compiles the statements; if that fails it moves the file away and opens a new
// one, and as a last resort opens a database in memory. Reads prepare a statement, bind the key
// and step once, while all writes go through Write. If even the memory database fails to open, _db
// stays null, so reads give nullopt and writes return false.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS records(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);";

constexpr const char* kLoadRecordSql = "SELECT value FROM records WHERE key = ?1;";
// Writing statements take the new content as ?1 and the key to find as ?2, which lets Write bind
// them all with the same code. A key that already exists gets its value replaced instead of
// failing on the primary key.
constexpr const char* kSaveRecordSql =
    "INSERT INTO records(value, key) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value;";
constexpr const char* kRenameRecordSql = "UPDATE records SET key = ?1 WHERE key = ?2;";
constexpr const char* kGetIntSql = "SELECT value FROM prefs WHERE key = ?1;";
constexpr const char* kSetIntSql =
    "INSERT INTO prefs(value, key) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value;";
// The only parameter is ?2 because Write binds the key there; with ?1 that bind would be out of
// range.
constexpr const char* kDeleteIntSql = "DELETE FROM prefs WHERE key = ?2;";
// Every statement the store runs; a file where one of them does not compile has another layout.
constexpr const char* kAllStatements[] = {kLoadRecordSql, kSaveRecordSql, kRenameRecordSql,
                                          kGetIntSql,     kSetIntSql,     kDeleteIntSql};

// One prepared statement, finalized on scope exit.
class Statement {
 public:
  // A failed prepare leaves _stmt null, which sqlite3_finalize accepts. _rc keeps the first error,
  // so later binds are skipped and Step returns it.
  Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
  ~Statement() { sqlite3_finalize(_stmt); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Ok() const { return _rc == SQLITE_OK; }
  void BindText(int index, std::string_view text) {
    // The length is passed, so the view need not end in a zero byte; SQLITE_TRANSIENT makes SQLite
    // copy the bytes, so they may go away before Step.
    if (Ok()) _rc = sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  void BindInt(int index, int value) {
    if (Ok()) _rc = sqlite3_bind_int(_stmt, index, value);
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int Step() { return Ok() ? sqlite3_step(_stmt) : _rc; }
  sqlite3_stmt* Get() { return _stmt; }

 private:
  sqlite3_stmt* _stmt = nullptr;
  int _rc = SQLITE_OK;
};

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
  return std::filesystem::path(path.string() + suffix);
}

}  // namespace

std::string SaveStore::TimestampNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
  return buffer;
}

SaveStore::SaveStore(const std::filesystem::path& folder) : _path(folder / kFileName) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);

  std::string reason;
  if (Open(_path.string(), &reason)) {
    _persistent = true;
    return;
  }

  if (std::filesystem::exists(_path, ec)) {
    const std::string suffix = ".corrupt-" + TimestampNow();
    auto aside = WithSuffix(_path, suffix);
    // Timestamps have one-second resolution, so a second file within the same second gets "-2" and
    // a third "-3".
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = WithSuffix(_path, suffix + "-" + std::to_string(n));
    std::filesystem::rename(_path, aside, ec);
    if (!ec) {
      // A leftover rollback journal belongs to the broken file, not to the fresh one.
      const auto journal = WithSuffix(_path, "-journal");
      if (std::filesystem::exists(journal, ec)) std::filesystem::rename(journal, WithSuffix(aside, "-journal"), ec);
      _movedAside = aside;
    }
  }

  std::string retryError;
  // Without a successful move the same unusable file would still be at _path, so the retry is
  // skipped.
  if (_movedAside && Open(_path.string(), &retryError)) {
    _persistent = true;
    Log::Warning("Save database " + _path.string() + " could not be read (" + reason + "); it was moved to " +
                 _movedAside->string() + " and the game starts with default save data.");
    return;
  }

  Open(":memory:", &retryError);
  Log::Warning("Save database " + _path.string() + " cannot be used (" + reason +
               "); the game starts with default save data and this run's progress will not be kept.");
}

SaveStore::~SaveStore() { Close(); }

bool SaveStore::Open(const std::string& target, std::string* error) {
  Close();
  if (sqlite3_open_v2(target.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    *error = _db ? sqlite3_errmsg(_db) : "out of memory";
    // SQLite can hand back a handle even when opening fails, and the message belongs to it, so the
    // text is copied first and the handle closed after.
    Close();
    return false;
  }
  sqlite3_busy_timeout(_db, 2000);
  bool ok = Execute("PRAGMA synchronous=FULL;", error);
  if (ok) {
    // A healthy file gives one row, "ok"; otherwise the first row describes the damage and becomes
    // the error. The inner scope finalizes the statement before Close, since sqlite3_close refuses
    // a connection that still has statements.
    Statement check(_db, "PRAGMA quick_check;");
    const int rc = check.Step();
    const auto* first = rc == SQLITE_ROW ? sqlite3_column_text(check.Get(), 0) : nullptr;
    if (!first || std::string_view(reinterpret_cast<const char*>(first)) != "ok") {
      *error = first ? std::string(reinterpret_cast<const char*>(first)) : std::string(sqlite3_errmsg(_db));
      ok = false;
    }
  }
  ok = ok && Execute(kSchema, error);
  // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, even with other columns;
  // compiling the statements without running them reveals that.
  for (const char* sql : kAllStatements) {
    if (!ok) break;
    Statement statement(_db, sql);
    if (!statement.Ok()) {
      *error = std::string("its tables have another layout: ") + sqlite3_errmsg(_db);
      ok = false;
    }
  }
  if (!ok) Close();
  return ok;
}

void SaveStore::Close() {
  if (_db) sqlite3_close(_db);
  _db = nullptr;
}

bool SaveStore::Execute(const char* sql, std::string* error) {
  char* message = nullptr;
  if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  *error = message ? message : sqlite3_errmsg(_db);
  sqlite3_free(message);
  return false;
}

// Every write is a single statement, which SQLite runs as one transaction of its own.
bool SaveStore::Write(const char* sql, std::string_view key, const std::string_view* text, const int* number) {
  if (!_db) return false;
  Statement statement(_db, sql);
  if (text) statement.BindText(1, *text);
  if (number) statement.BindInt(1, *number);
  statement.BindText(2, key);
  // A statement that matches no row also ends in SQLITE_DONE, so deleting or renaming an absent
  // key counts as success.
  if (statement.Step() == SQLITE_DONE) {
    if (_persistent) PersistentStorage::Flush();
    return true;
  }
  Log::Warning("Save store write of \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(_db));
  return false;
}

std::optional<std::string> SaveStore::LoadRecord(std::string_view key) {
  if (!_db) return std::nullopt;
  Statement statement(_db, kLoadRecordSql);
  statement.BindText(1, key);
  const int rc = statement.Step();
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.Get(), 0));
    // The length from sqlite3_column_bytes keeps zero bytes inside the value; it is asked for
    // after sqlite3_column_text so that it measures the same UTF-8 text.
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement.Get(), 0)));
  }
  if (rc != SQLITE_DONE) Log::Warning("Save store read of \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(_db));
  return std::nullopt;
}

bool SaveStore::SaveRecord(std::string_view key, std::string_view value) {
  return Write(kSaveRecordSql, key, &value, nullptr);
}

std::optional<std::string> SaveStore::MoveRecordAside(std::string_view key) {
  const std::string stem = std::string(key) + ".corrupt-" + TimestampNow();
  std::string asideKey = stem;
  // LoadRecord gives nullopt for a free key and also for a failed read, so a failing database ends
  // this loop and the rename decides the result.
  for (int n = 2; LoadRecord(asideKey); ++n) asideKey = stem + "-" + std::to_string(n);
  const std::string_view newKey = asideKey;
  if (!Write(kRenameRecordSql, key, &newKey, nullptr)) return std::nullopt;
  return asideKey;
}

std::optional<int> SaveStore::GetInt(std::string_view key) {
  if (!_db) return std::nullopt;
  Statement statement(_db, kGetIntSql);
  statement.BindText(1, key);
  const int rc = statement.Step();
  if (rc == SQLITE_ROW) return sqlite3_column_int(statement.Get(), 0);
  if (rc != SQLITE_DONE) Log::Warning("Save store read of \"" + std::string(key) + "\" failed: " + sqlite3_errmsg(_db));
  return std::nullopt;
}

bool SaveStore::SetInt(std::string_view key, int value) {
  return Write(kSetIntSql, key, nullptr, &value);
}

bool SaveStore::DeleteKey(std::string_view key) { return Write(kDeleteIntSql, key, nullptr, nullptr); }

}  // namespace rw
