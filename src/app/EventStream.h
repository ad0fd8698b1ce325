// The headless event stream: one JSON object per line on stdout ("scene", "log", "probe", "cue",
// "music", "transforms"), each with the frame it happened in.
#pragma once

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace rw {

class World;

class EventStream {
 public:
  explicit EventStream(std::FILE* out = stdout) : _out(out) {}

  // Starts mirroring log lines as "log" events; stops when destroyed.
  void CaptureLog();
  ~EventStream();

  void Scene(const std::string& name);
  void Probe(const nlohmann::ordered_json& state);
  void Cue(int number, const std::string& name);
  void Music(const std::string& name);
  // Every active object's path and world position, rotation and scale as float bits, with a digest
  // of them all: two builds compare object by object.
  void Transforms(const World& world);

 private:
  nlohmann::ordered_json Begin(const char* event) const;
  void Write(const nlohmann::ordered_json& line);

  std::FILE* _out;
  bool _capturing = false;
};

}  // namespace rw
