// RateLimiter: fixed windows; the map is emptied when a new minute starts.
#include "RateLimiter.h"

namespace rw {

bool RateLimiter::Allow(const std::string& key, int perMinute, std::int64_t nowSeconds) {
  if (perMinute <= 0) return true;
  std::lock_guard lock(_lock);
  const std::int64_t window = nowSeconds / 60;
  if (window != _window) {
    _window = window;
    _counts.clear();
  }
  return ++_counts[key] <= perMinute;
}

}  // namespace rw
