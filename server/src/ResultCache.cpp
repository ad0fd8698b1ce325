// ResultCache: a bounded map; when full it starts over rather than tracking use.
#include "ResultCache.h"

#include <mutex>

namespace rw {

std::optional<std::string> ResultCache::Get(const std::string& key, std::int64_t mark, std::int64_t nowMs) const {
  std::shared_lock lock(_lock);
  const auto found = _entries.find(key);
  if (found == _entries.end() || found->second.mark != mark) return std::nullopt;
  if (_maxAgeMs > 0 && nowMs - found->second.storedAt >= _maxAgeMs) return std::nullopt;
  return found->second.body;
}

void ResultCache::Put(const std::string& key, std::int64_t mark, std::int64_t nowMs, std::string body) {
  const size_t size = key.size() + body.size();
  if (size > _maxBytes) return;
  std::unique_lock lock(_lock);
  if (_bytes + size > _maxBytes) {
    _entries.clear();
    _bytes = 0;
  }
  body.shrink_to_fit();  // what is counted is what is held
  auto& entry = _entries[key];
  _bytes -= entry.body.size() + (entry.body.empty() ? 0 : key.size());
  _bytes += size;
  entry = Entry{mark, nowMs, std::move(body)};
}

}  // namespace rw
