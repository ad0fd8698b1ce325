// ResultCache: a bounded map; when full it starts over rather than tracking use.
#include "ResultCache.h"

#include <mutex>

namespace rw {

// Readers share the lock. An entry under another mark is a miss but stays until replaced or
// cleared. With a maximum age of 500, an entry stored at 1000 serves at 1499 and misses at 1500.
std::optional<std::string> ResultCache::Get(const std::string& key, std::int64_t mark, std::int64_t nowMs) const {
  std::shared_lock lock(_lock);
  const auto found = _entries.find(key);
  if (found == _entries.end() || found->second.mark != mark) return std::nullopt;
  if (_maxAgeMs > 0 && nowMs - found->second.storedAt >= _maxAgeMs) return std::nullopt;
  return found->second.body;
}

void ResultCache::Put(const std::string& key, std::int64_t mark, std::int64_t nowMs, std::string body) {
  const size_t size = key.size() + body.size();
  // An answer larger than the whole budget is not kept, and does not empty the cache for nothing.
  if (size > _maxBytes) return;
  std::unique_lock lock(_lock);
  if (_bytes + size > _maxBytes) {
    _entries.clear();
    _bytes = 0;
  }
  body.shrink_to_fit();  // what is counted is what is held
  auto& entry = _entries[key];
  // A replaced entry leaves the count before the new size joins: key 10 and body 100 becoming body
  // 120 moves it from 110 to 130. A new entry has an empty body, so nothing is subtracted.
  _bytes -= entry.body.size() + (entry.body.empty() ? 0 : key.size());
  _bytes += size;
  entry = Entry{mark, nowMs, std::move(body)};
}

// The first caller to miss leaves a shared future in _making and runs make; later ones with the
// same key and mark find that future and wait on it.
std::string ResultCache::GetOrMake(const std::string& key, std::int64_t mark, std::int64_t nowMs,
                                   const std::function<std::string()>& make) {
  if (auto cached = Get(key, mark, nowMs)) return std::move(*cached);
  const auto id = std::make_pair(key, mark);
  std::promise<std::string> made;
  std::shared_future<std::string> waiting;
  {
    std::lock_guard lock(_makingLock);
    auto& pending = _making[id];
    if (pending.valid()) {
      waiting = pending;
    } else {
      pending = made.get_future().share();
    }
  }
  // Waits outside _makingLock, which the maker needs in order to finish.
  if (waiting.valid()) return waiting.get();
  const auto finish = [&] {
    std::lock_guard lock(_makingLock);
    _making.erase(id);
  };
  std::string body;
  try {
    body = make();
  } catch (...) {
    // The waiters get the exception before the key is removed; the next request after that runs
    // make again.
    made.set_exception(std::current_exception());
    finish();
    throw;
  }
  // Stored before the key leaves _making, so that a request starting afterwards can find the
  // answer in the cache.
  Put(key, mark, nowMs, body);
  made.set_value(body);
  finish();
  return body;
}

}  // namespace rw
