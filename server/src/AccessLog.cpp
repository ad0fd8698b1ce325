// AccessLog: lines stamped with the time and flushed one by one.
#include "AccessLog.h"

#include <chrono>
#include <stdexcept>

#include "ServerDate.h"

namespace rw {

AccessLog::AccessLog(const std::string& target) {
  if (target == "off") return;
  if (target == "-" || target.empty()) {
    _file = stderr;
    return;
  }
  _file = std::fopen(target.c_str(), "a");
  if (!_file) throw std::runtime_error("cannot open the access log " + target);
  _ownsFile = true;
}

AccessLog::~AccessLog() {
  if (_ownsFile) std::fclose(_file);
}

void AccessLog::Write(nlohmann::json line) {
  if (!_file) return;
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  line["time"] = ServerDate::IsoTime(now);
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::lock_guard lock(_lock);
  std::fwrite(text.data(), 1, text.size(), _file);
  std::fflush(_file);
}

}  // namespace rw
