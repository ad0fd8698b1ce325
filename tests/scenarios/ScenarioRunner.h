// Runs the real ringwash binary headless (or the server's one-shot commands) and collects its JSON
// lines; writes the lines of its --script files and reads its screenshots.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace rw::test {

struct RunResult {
  int exitCode = -1;
  std::string stdoutText;
  std::vector<nlohmann::json> events;  // every stdout line that parsed as JSON
  std::vector<nlohmann::json> Of(const std::string& type) const;
};

// Runs build/bin/ringwash with the arguments (shell-quoted here), silent, with SDL's offscreen
// video driver unless another is named.
RunResult RunGame(const std::vector<std::string>& args, const std::string& videoDriver = "offscreen");
// Runs build/bin/ringwash-server with the arguments, silent, stdin from a file when one is named.
RunResult RunServer(const std::vector<std::string>& args, const std::string& stdinPath = "");
// A fresh empty folder under the system temp dir, removed with everything in it when the test ends.
std::string TempDir(const std::string& tag);
// Writes text to a file in `dir` and returns its path.
std::string WriteFile(const std::string& dir, const std::string& name, const std::string& text);

// Script lines (docs/headless.md). Positions are 0..1 of the window, y down; numbers are written as
// std::to_string writes them, so a script reads the same whichever test wrote it.
// One touch event; phase is "began", "moved" or "ended".
std::string TouchAt(int frame, const char* phase, float x, float y);
// A finger down at `frame` and lifted `held` frames later.
std::string Touch(int frame, float x, float y, int held);
// A tap on the object with that name or shown label.
std::string Tap(int frame, const std::string& target);
std::string Probe(int frame);
// A probe every `step` frames from `from` up to, not including, `to`.
std::string Probes(int from, int to, int step);
// A transform dump every `every` frames from `from` to `until`.
std::string Dumps(int from, int until, int every);
// Touches of `held` frames on the left and the right half by turns, twelve frames apart, from `from`
// up to `to`: the cleaner turns on the spot and the cells it strikes decay.
std::string Dither(int from, int to, int held);

// A screenshot's pixels as red, green, blue bytes, rows top down.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const { return rgb.data() + (static_cast<size_t>(y) * width + x) * 3; }
};
// False (and `shot` empty) when the PNG cannot be read.
bool ReadScreenshot(const std::string& png, Screenshot& shot);
// Calls visit(r, g, b) for every step-th pixel of every step-th row of a screenshot; false when it
// cannot be read.
bool VisitPixels(const std::string& png, int step, const std::function<void(int r, int g, int b)>& visit);

}  // namespace rw::test
