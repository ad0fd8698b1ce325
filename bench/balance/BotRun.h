// One bot's run of one stage or of challenge mode: the real play scene stepped frame by frame in
// this process, the bot's finger fed in as touches, until the clear, the first death or a cap.
#pragma once

#include <string>

namespace rw::balance {

struct RunSetup {
  std::string bot;
  int stage = 0;  // stage index 0..26, or -1 for challenge mode
  unsigned seed = 1;
  float maxSeconds = 600;      // of play
  std::string screenshot;      // PNG of the frame at screenshotSeconds (needs a GL context)
  float screenshotSeconds = -7;  // < 0: that many seconds after the stage clear starts (its banner is up)
  // The bot's touches as a headless script (docs/headless.md): `ringwash --headless --scene
  // TestLevel` with the same mode, stage and seed replays the same run.
  std::string scriptOut;
  // The save's language (Localize::Language): the start captions last as long as their text, so a
  // script replays the same run only in the language it was made in.
  int language = 0;
};

struct RunResult {
  bool cleared = false;
  bool died = false;
  float seconds = 0;  // of play, from the start captions' end
  int score = 0;
  int cycle = 0;      // challenge cycle reached
  bool infectedBeforeDeath = false;  // died with an infection in the 4 s before
};

// False when the game could not start (the reason is on stderr).
bool RunOne(const RunSetup& setup, RunResult& result);

}  // namespace rw::balance
