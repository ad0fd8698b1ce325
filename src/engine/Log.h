// Log lines: Info, Warning, Error to stderr, with one optional listener (headless events, tests).
#pragma once

#include <functional>
#include <string_view>

namespace rw {

class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Listener = std::function<void(Level, std::string_view)>;

  static void Info(std::string_view text) { Write(Level::Info, text); }
  static void Warning(std::string_view text) { Write(Level::Warning, text); }
  static void Error(std::string_view text) { Write(Level::Error, text); }
  static void Write(Level level, std::string_view text);

  // Every line goes to the listener too; an empty function removes it.
  static void SetListener(Listener listener);
  // Keeps stderr quiet (tests that check log lines through the listener).
  static void SetStderrEnabled(bool enabled);

  static const char* LevelName(Level level);
};

}  // namespace rw
