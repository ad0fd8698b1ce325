// The device's keyed save store and integer preference store: one SQLite database file in a folder
// the caller chooses. Every write is one transaction, so a crash or power loss leaves the old value
// or the new one. A database that cannot be opened or read, or whose tables have another layout, is
// moved aside with a timestamp in its name and a fresh one is started; if even that fails the store lives in memory for this run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace rw {

class SaveStore {
 public:
  static constexpr const char* kFileName = "ringwash.db";

  explicit SaveStore(const std::filesystem::path& folder);
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // Keyed records. Load gives nullopt when the key is absent or the read fails (logged).
  std::optional<std::string> LoadRecord(std::string_view key);
  bool SaveRecord(std::string_view key, std::string_view value);
  // Renames a record that could not be used to "<key>.corrupt-<timestamp>", keeping its bytes.
  std::optional<std::string> MoveRecordAside(std::string_view key);

  // Integer preferences.
  std::optional<int> GetInt(std::string_view key);
  bool SetInt(std::string_view key, int value);
  bool DeleteKey(std::string_view key);

  const std::filesystem::path& DatabasePath() const { return _path; }
  // false when the database could not be kept on disk and this run's saves are lost at exit.
  bool IsPersistent() const { return _persistent; }
  // The file the broken database was moved to at opening, if that happened.
  const std::optional<std::filesystem::path>& MovedAsidePath() const { return _movedAside; }

 private:
  // "20261223T131500Z": the timestamp put into the names of things moved aside.
  static std::string TimestampNow();
  bool Open(const std::string& target, std::string* error);
  void Close();
  bool Execute(const char* sql, std::string* error);
  bool Write(const char* sql, std::string_view key, const std::string_view* text, const int* number);

  sqlite3* _db = nullptr;
  std::filesystem::path _path;
  bool _persistent = false;
  std::optional<std::filesystem::path> _movedAside;
};

}  // namespace rw
