// StatementCache: a connection's prepared statements by SQL text, least recently used first out.
// Queries build their SQL from the request (the order list, the constraints), so the texts are
// many; the cap keeps memory (ours and the database's) bounded, and the release callback frees
// an evicted statement (sqlite3_finalize, DEALLOCATE).
#pragma once

#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace rw {

template <typename Handle>
class StatementCache {
public:
  static constexpr size_t kDefaultCapacity = 32;  // the server itself uses about 20 texts

  explicit StatementCache(std::function<void(Handle&)> release, size_t capacity = kDefaultCapacity)
      : _release(std::move(release)), _capacity(capacity) {}
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // The statement for this text, now the most recently used; null when there is none.
  Handle* Find(const std::string& sql) {
    const auto found = _index.find(sql);
    if (found == _index.end()) return nullptr;
    _entries.splice(_entries.begin(), _entries, found->second);
    return &found->second->second;
  }

  // Adds a statement, first releasing the least recently used one when the cache is full. The
  // ones in use are the few most recent, so a cap above the nesting depth never frees them.
  Handle& Insert(const std::string& sql, Handle handle) {
    if (_entries.size() >= _capacity) {
      _release(_entries.back().second);
      _index.erase(_entries.back().first);
      _entries.pop_back();
    }
    _entries.emplace_front(sql, std::move(handle));
    _index[sql] = _entries.begin();
    return _entries.front().second;
  }

  // Releases every statement. Going out of scope releases none: a closed connection frees its own.
  void Clear() {
    for (auto& entry : _entries) _release(entry.second);
    _entries.clear();
    _index.clear();
  }

  size_t Size() const { return _entries.size(); }

private:
  using Entries = std::list<std::pair<std::string, Handle>>;
  std::function<void(Handle&)> _release;
  size_t _capacity;
  Entries _entries;  // most recent first
  std::unordered_map<std::string, typename Entries::iterator> _index;
};

}  // namespace rw
