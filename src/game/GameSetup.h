// What the app asks of the game: its scenes, its settings at start-up, and its state for probes.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace rw {

struct GameSettings {
  std::string saveDir;  // empty: the platform's pref path
  bool debug = false;
  bool headless = false;
};

class GameSetup {
 public:
  // Registers every scene builder by name.
  static void RegisterScenes();
  static void Configure(const GameSettings& settings);
  static const GameSettings& Settings();
  // The state snapshot of a headless probe.
  static void FillProbe(nlohmann::ordered_json& probe);
};

}  // namespace rw
