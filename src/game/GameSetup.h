// What the app asks of the game: its scenes, its settings at start-up, and its state for probes.
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "audio/CueSheet.h"
#include "game/controller/GameTables.h"

namespace rw {

struct GameSettings {
  std::string saveDir;  // empty: the platform's pref path
  bool debug = false;
  bool headless = false;
  std::string mode;  // "stage" or "challenge" when play starts directly in the play scene
  int stage = 0;
};

class GameSetup {
 public:
  // Registers every scene builder by name.
  static void RegisterScenes();
  static void Configure(const GameSettings& settings);
  static const GameSettings& Settings();
  // The folder of the save store: the --save-dir, else the platform's pref path.
  static std::string SaveFolder();
  // Loads and checks the five tables once; false with the error logged (file, line, reason).
  static bool LoadTables();
  // The loaded tables; loads them on first use (a logic-only world in a test).
  static const GameTables& Tables();
  // The cues the game plays, each under its number and name (and the bell, by name): the cue sheet
  // must hold every one.
  static std::span<const RequiredCue> RequiredCues();
  // The UI's look and press sound, once the art and font are loaded.
  static void ConfigureUi();
  // The state snapshot of a headless probe.
  static void FillProbe(nlohmann::ordered_json& probe);
};

}  // namespace rw
