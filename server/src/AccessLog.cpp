// AccessLog: lines stamped with the time, each written by one system call of its own. A short
// line on an appended file or a pipe cannot be split by another thread's, so event loops and
// workers log without queueing behind one lock.
#include "AccessLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <stdexcept>

#include "ServerDate.h"

namespace rw {

namespace {

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;  // a log that cannot be written must not stop the answers
    done += static_cast<size_t>(wrote);
  }
}

}  // namespace

AccessLog::AccessLog(const std::string& target) {
  if (target == "off") return;
  if (target == "-" || target.empty()) {
    _fd = STDERR_FILENO;
    return;
  }
  _fd = ::open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (_fd < 0) throw std::runtime_error("cannot open the access log " + target);
  _ownsFile = true;
}

AccessLog::~AccessLog() {
  if (_ownsFile) ::close(_fd);
}

void AccessLog::Write(nlohmann::json line) {
  if (_fd < 0) return;
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  line["time"] = ServerDate::IsoTime(now);
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (text.size() <= PIPE_BUF) return WriteAll(_fd, text);
  std::lock_guard lock(_longLines);
  WriteAll(_fd, text);
}

}  // namespace rw
