// Formatting of headless events.
#include "app/EventStream.h"

#include "engine/Log.h"
#include "engine/Time.h"

namespace rw {

void EventStream::CaptureLog() {
  _capturing = true;
  Log::SetListener([this](Log::Level level, std::string_view text) {
    auto line = Begin("log");
    line["level"] = Log::LevelName(level);
    line["text"] = std::string(text);
    Write(line);
  });
}

EventStream::~EventStream() {
  if (_capturing) Log::SetListener({});
}

nlohmann::ordered_json EventStream::Begin(const char* event) const {
  nlohmann::ordered_json line;
  line["frame"] = Time::frameCount;
  line["event"] = event;
  return line;
}

void EventStream::Write(const nlohmann::ordered_json& line) {
  // Invalid UTF-8 in a log line must not end the run.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::fwrite(text.data(), 1, text.size(), _out);
  std::fputc('\n', _out);
  std::fflush(_out);
}

void EventStream::Scene(const std::string& name) {
  auto line = Begin("scene");
  line["name"] = name;
  Write(line);
}

void EventStream::Probe(const nlohmann::ordered_json& state) {
  auto line = Begin("probe");
  for (auto it = state.begin(); it != state.end(); ++it) line[it.key()] = it.value();
  Write(line);
}

void EventStream::Cue(int number, const std::string& name) {
  auto line = Begin("cue");
  line["cue"] = number;
  line["name"] = name;
  Write(line);
}

void EventStream::Music(const std::string& name) {
  auto line = Begin("music");
  line["name"] = name;
  Write(line);
}

}  // namespace rw
