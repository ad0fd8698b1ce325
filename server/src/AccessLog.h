// AccessLog: one JSON line per request or server event, to stderr or a file; never holds secrets
// (paths are logged without their query, headers are not logged).
#pragma once

#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

namespace rw {

class AccessLog {
public:
  // "-" is stderr, "off" disables the log, anything else is a file appended to.
  explicit AccessLog(const std::string& target);
  ~AccessLog();
  AccessLog(const AccessLog&) = delete;
  AccessLog& operator=(const AccessLog&) = delete;

  bool Enabled() const { return _fd >= 0; }
  void Write(nlohmann::json line);

private:
  std::mutex _longLines;  // only lines too long for one atomic write wait for each other
  int _fd = -1;
  bool _ownsFile = false;
};

}  // namespace rw
