// RateLimiter: counts requests per key in one-minute windows (sign-ups, logins, scores, wrong passwords).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rw {

class RateLimiter {
public:
  // Counts the request; true when it is within perMinute for this key; 0 means no limit.
  bool Allow(const std::string& key, int perMinute, std::int64_t nowSeconds);
  // Counts one event for the key, and how many this minute holds so far.
  void Count(const std::string& key, std::int64_t nowSeconds);
  int Seen(const std::string& key, std::int64_t nowSeconds);

private:
  int& CounterOf(const std::string& key, std::int64_t nowSeconds);  // with _lock held

  std::mutex _lock;
  std::int64_t _window = -1;
  std::unordered_map<std::string, int> _counts;  // cleared each window, so it never grows for long
};

}  // namespace rw
