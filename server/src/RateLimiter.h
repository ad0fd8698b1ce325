// RateLimiter: counts requests per key in one-minute windows (sign-ups, logins, scores).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rw {

class RateLimiter {
public:
  // True when the request is within perMinute for this key; 0 means no limit.
  bool Allow(const std::string& key, int perMinute, std::int64_t nowSeconds);

private:
  std::mutex _lock;
  std::int64_t _window = -1;
  std::unordered_map<std::string, int> _counts;  // cleared each window, so it never grows for long
};

}  // namespace rw
