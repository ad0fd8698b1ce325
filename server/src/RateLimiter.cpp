// RateLimiter: fixed windows; the map is emptied when a new minute starts.
#include "RateLimiter.h"

namespace rw {

// Second 119 falls in window 1 and second 120 in window 2, which clears the counts of all keys. A
// new key starts at 0. The reference is valid only while _lock is held.
int& RateLimiter::CounterOf(const std::string& key, std::int64_t nowSeconds) {
  const std::int64_t window = nowSeconds / 60;
  if (window != _window) {
    _window = window;
    _counts.clear();
  }
  return _counts[key];
}

// Refused requests count too: with a limit of 2, the third call in a minute makes 3 and is
// refused. Without a limit nothing is counted.
bool RateLimiter::Allow(const std::string& key, int perMinute, std::int64_t nowSeconds) {
  if (perMinute <= 0) return true;
  std::lock_guard lock(_lock);
  return ++CounterOf(key, nowSeconds) <= perMinute;
}

void RateLimiter::Count(const std::string& key, std::int64_t nowSeconds) {
  std::lock_guard lock(_lock);
  ++CounterOf(key, nowSeconds);
}

// Reads without starting a window or adding the key; counts left from another minute read as 0.
int RateLimiter::Seen(const std::string& key, std::int64_t nowSeconds) {
  std::lock_guard lock(_lock);
  const std::int64_t window = nowSeconds / 60;
  if (window != _window) return 0;
  const auto found = _counts.find(key);
  return found == _counts.end() ? 0 : found->second;
}

}  // namespace rw
