// The settings the game is started with (save folder, debug, headless, a direct start into play) and
// the five tables: set by the app before the first scene (by tests between runs), read by every
// layer of the game, written by nothing else.
#pragma once

#include <optional>
#include <string>

#include "game/controller/GameTables.h"

namespace rw {

struct GameSettings {
  std::string saveDir;  // empty: the platform's pref path
  bool debug = false;
  bool headless = false;
  std::string mode;  // "stage" or "challenge" when play starts directly in the play scene
  int stage = 0;
  std::optional<uint32_t> seed;  // the first challenge run's seed (RunEvents::NextChallengeSeed)
  std::optional<bool> leftHanded;  // a replayed run's handedness, over the saved option
  std::optional<int> language;     // a replayed run's language, over the saved one
};

class LaunchSettings {
 public:
  struct DirectStart {
    GameTables::Mode mode = GameTables::Mode::Normal;
    int stage = 0;
  };

  static void Configure(const GameSettings& settings);
  static const GameSettings& Get();
  // The command line's direct start into play, handed out once per Configure: later loads of the
  // play scene follow the game's own flow.
  static std::optional<DirectStart> TakeDirectStart();
  // The launch seed, handed out once per Configure, like the direct start.
  static std::optional<uint32_t> TakeLaunchSeed();
  // The folder of the save store: the --save-dir, else the platform's pref path.
  static std::string SaveFolder();
  // Loads and checks the five tables once; false with the error logged (file, line, reason).
  static bool LoadTables();
  // The loaded tables; loads them on first use (a logic-only world in a test).
  static const GameTables& Tables();
};

}  // namespace rw
