// What the app asks of the game: its scenes, the cues it needs, its UI look, and its state for
// probes. The launch settings and tables are LaunchSettings' (under every layer of the game).
#pragma once

#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "audio/CueSheet.h"
#include "game/controller/LaunchSettings.h"

namespace rw {

class GameSetup {
 public:
  // Registers every scene builder by name.
  static void RegisterScenes();
  // The cues the game plays, each under its number and name (and the bell, by name): the cue sheet
  // must hold every one.
  static std::span<const RequiredCue> RequiredCues();
  // The UI's look and press sound, once the art and font are loaded.
  static void ConfigureUi();
  // The state snapshot of a headless probe.
  static void FillProbe(nlohmann::ordered_json& probe);
};

}  // namespace rw
