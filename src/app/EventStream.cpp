// Formatting of headless events.
#include "app/EventStream.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace rw {
namespace {

// FNV-1a, 64 bits.
struct Digest {
  std::uint64_t value = 14695981039346656037ull;
  // The state carries over between calls, so adding data in pieces gives the same value as adding
  // it at once, and the order matters.
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The multiplication is meant to wrap at 64 bits, which unsigned arithmetic guarantees.
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
};

// Shows the exact bits instead of a rounded decimal: 1.0f is "3f800000", and -0.0f differs from
// 0.0f. It also feeds the digest, so each call changes it.
std::string HexBits(float v, Digest& digest) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  digest.Add(&bits, sizeof bits);
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(bits));
  return text;
}

// Names from the root down, joined by '/'.
void PathOf(const Transform& t, std::string& out) {
  // The recursion writes the ancestors first; a root adds no slash, as in "Root/Arm/Hand".
  if (const Transform* parent = t.Parent()) {
    PathOf(*parent, out);
    out += '/';
  }
  out += t.Object().Name();
}

}  // namespace

void EventStream::CaptureLog() {
  _capturing = true;
  // The listener keeps a pointer to this object, which must therefore stay at its address until
  // the destructor detaches it.
  Log::SetListener([this](Log::Level level, std::string_view text) {
    auto line = Begin("log");
    line["level"] = Log::LevelName(level);
    line["text"] = std::string(text);
    Write(line);
  });
}

EventStream::~EventStream() {
  // A stream that never captured leaves the listener alone, as it may belong to someone else.
  if (_capturing) Log::SetListener({});
}

// ordered_json keeps insertion order, so each line starts with the frame and the event.
nlohmann::ordered_json EventStream::Begin(const char* event) const {
  nlohmann::ordered_json line;
  line["frame"] = Time::frameCount;
  line["event"] = event;
  return line;
}

void EventStream::Write(const nlohmann::ordered_json& line) {
  // Invalid UTF-8 in a log line must not end the run.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // dump escapes line breaks inside strings, so one event is one line. The flush hands it on at
  // once, even if the run ends abruptly.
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
  // state must be an object, since key() throws on array elements. A key named "frame" or "event"
  // would replace the value from Begin.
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

void EventStream::Transforms(const World& world) {
  auto line = Begin("transforms");
  auto objects = nlohmann::ordered_json::array();
  Digest digest;
  std::string path;
  world.VisitActiveObjects([&](const SceneObject& object) {
    const Transform& t = object.GetTransform();
    path.clear();
    PathOf(t, path);
    // The zero marks where the path ends and the numbers begin.
    digest.Add(path.data(), path.size() + 1);  // with its terminating zero
    const Vec3 p = t.Position(), s = t.LossyScale();
    const float values[7] = {p.x, p.y, p.z, t.RotationZ(), s.x, s.y, s.z};
    std::string hex[7];
    // The order of values is part of the digest; changing it changes every digest.
    for (int i = 0; i < 7; ++i) hex[i] = HexBits(values[i], digest);
    nlohmann::ordered_json entry;
    entry["path"] = path;
    entry["p"] = {hex[0], hex[1], hex[2]};
    entry["r"] = hex[3];
    entry["s"] = {hex[4], hex[5], hex[6]};
    objects.push_back(std::move(entry));
  });
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest.value));
  // Counted before the array is moved into the line below.
  line["count"] = objects.size();
  line["digest"] = text;
  line["objects"] = std::move(objects);
  Write(line);
}

}  // namespace rw
