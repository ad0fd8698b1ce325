// Log sink: stderr plus one listener.
#include "engine/Log.h"

#include <cstdio>

namespace rw {
namespace {
// Prints each line to stderr unless that is switched off, then hands the level and bare text to
// one replaceable listener, kept in a local static that is built on first use.
Log::Listener& ListenerSlot() {
  static Log::Listener listener;
  return listener;
}
bool s_stderrEnabled = true;
}  // namespace

void Log::Write(Level level, std::string_view text) {
  if (s_stderrEnabled) {
    // A string_view need not end in a null, so its size is passed as the precision.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
  if (auto& l = ListenerSlot()) l(level, text);
}

void Log::SetListener(Listener listener) { ListenerSlot() = std::move(listener); }
void Log::SetStderrEnabled(bool enabled) { s_stderrEnabled = enabled; }

const char* Log::LevelName(Level level) {
  switch (level) {
    case Level::Info: return "info";
    case Level::Warning: return "warning";
    case Level::Error: return "error";
  }
  return "info";
}

}  // namespace rw
