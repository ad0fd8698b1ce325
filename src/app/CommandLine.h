// The ringwash executable's options: windowed play, headless runs, dev commands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rw {

struct CommandLine {
  bool headless = false;
  bool simulationOnly = false;  // headless without window, GL, drawn art or font: the play alone
  bool debug = false;
  bool events = false;
  bool help = false;
  std::string scene = "Title02";
  std::optional<uint32_t> seed;
  long frames = -1;  // -1: until the window closes (headless default: 600)
  std::string saveDir;
  std::string dataDir;  // the folder holding data/ and assets/; empty: the environment, else beside the executable
  std::string server;  // ranking server URL; empty: the settings file, else the embedded one
  std::string script;
  std::string record;  // write the challenge run's record here when it ends
  std::string replay;  // play this record back (headless: to its game over, then quit)
  std::vector<std::pair<long, std::string>> screenshots;  // frame, PNG path
  // Play started directly in "TestLevel": "stage" or "challenge", and the stage index 0..26.
  std::string mode;
  int stage = 0;
  int speed = 1;  // windowed: game frames per shown frame (tests and demos play faster)
  std::string renderCue;
  int renderIcon = 0;  // pixels; 0: no icon asked for
  bool maskable = false;
  std::string out;

  // False with `error` set for an unknown option or a bad value.
  static bool Parse(int argc, const char* const* argv, CommandLine& result, std::string& error);
  static const char* Usage();
};

}  // namespace rw
