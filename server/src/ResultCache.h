// ResultCache: finished answers of find requests, valid while the class's change mark stands.
// Reads of the ranking repeat the same few questions, so most answers come from here.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace rw {

class ResultCache {
public:
  // maxAgeMs = 0: an entry lives until its mark changes (marks follow commit order).
  explicit ResultCache(std::int64_t maxAgeMs, size_t maxBytes = 16u << 20) : _maxAgeMs(maxAgeMs), _maxBytes(maxBytes) {}

  std::optional<std::string> Get(const std::string& key, std::int64_t mark, std::int64_t nowMs) const;
  void Put(const std::string& key, std::int64_t mark, std::int64_t nowMs, std::string body);
  // The cached answer, or `make`'s, stored. Requests that miss the same key under the same mark
  // together wait for one `make` (after each new score every reader misses at once); what it
  // throws reaches them all and nothing is stored.
  std::string GetOrMake(const std::string& key, std::int64_t mark, std::int64_t nowMs,
                        const std::function<std::string()>& make);

private:
  struct Entry {
    std::int64_t mark = 0;
    std::int64_t storedAt = 0;
    std::string body;
  };
  const std::int64_t _maxAgeMs;
  const size_t _maxBytes;
  mutable std::shared_mutex _lock;
  std::unordered_map<std::string, Entry> _entries;
  size_t _bytes = 0;
  std::mutex _makingLock;
  std::map<std::pair<std::string, std::int64_t>, std::shared_future<std::string>> _making;
};

}  // namespace rw
