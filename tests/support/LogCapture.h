// Collects log lines while in scope, with stderr quiet, for tests that check what was logged.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Log.h"

namespace rw::test {

struct LogCapture {
  LogCapture() {
    Log::SetStderrEnabled(false);
    Log::SetListener([this](Log::Level, std::string_view text) { lines.emplace_back(text); });
  }
  ~LogCapture() {
    Log::SetListener({});
    Log::SetStderrEnabled(true);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines;
};

}  // namespace rw::test
