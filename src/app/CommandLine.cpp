// Parsing of the command line.
#include "app/CommandLine.h"

#include <charconv>
#include <cstring>
#include <string>

#include "game/art/IconArt.h"

namespace rw {
namespace {

// Turns the arguments into the fields of a CommandLine, or into one error message at the first
// thing that is wrong. Parse first walks the arguments from left to right, checking each value by
// itself, and only then checks the options against each other, so their order on the command line
// does not matter for those rules. Numbers go through ParseWhole, which accepts a text only when
// all of it is used: "12" passes, while "12x" and an empty text fail.
template <class Integer>
bool ParseWhole(std::string_view text, Integer& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && p == text.data() + text.size();
}

}  // namespace

const char* CommandLine::Usage() {
  return "usage: ringwash [--headless [--simulation-only]] [--scene NAME] [--seed N] [--frames N] [--save-dir DIR]\n"
         "                [--script FILE.toml] [--events] [--screenshot FRAME=FILE.png]... [--debug]\n"
         "                [--mode stage|challenge] [--stage N] [--server URL] [--data-dir DIR]\n"
         "                [--speed N] [--record FILE]\n"
         "       ringwash --replay FILE [--headless [--simulation-only]] [--events] [--frames N] [--speed N] [--save-dir DIR]\n"
         "       ringwash --render-cue NAME --out FILE.wav [--data-dir DIR]\n"
         "       ringwash --render-icon SIZE --out FILE.png [--maskable] [--data-dir DIR]\n";
}

// On failure r keeps whatever was set before the error, so its contents count only when the result
// is true.
bool CommandLine::Parse(int argc, const char* const* argv, CommandLine& r, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Moves i past the value, so the loop does not read it again as an option. The next argument
    // is taken as it stands, even when it begins with dashes.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    // The next value as a whole number from low to high; `what` names it in the error.
    // long long: a seed's range does not fit the web build's 32-bit long.
    auto bounded = [&](const char* what, long long low, long long high, long long& n) {
      if (!value(v)) return false;
      if (ParseWhole(v, n) && n >= low && n <= high) return true;
      error = std::string(arg) + " needs " + what + " from " + std::to_string(low) + " to " + std::to_string(high) +
              ", not \"" + v + "\"";
      return false;
    };
    long long n = 0;
    if (arg == "--headless") {
      r.headless = true;
    } else if (arg == "--simulation-only") {
      r.simulationOnly = true;
    } else if (arg == "--debug") {
      r.debug = true;
    } else if (arg == "--events") {
      r.events = true;
    } else if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a later mistake still makes Parse fail.
      r.help = true;
    } else if (arg == "--scene") {
      if (!value(r.scene)) return false;
    } else if (arg == "--save-dir") {
      if (!value(r.saveDir)) return false;
    } else if (arg == "--data-dir") {
      if (!value(r.dataDir)) return false;
    } else if (arg == "--server") {
      if (!value(r.server)) return false;
      // rfind with position 0 looks only at the start of the text, so a scheme further along does
      // not count.
      if (r.server.rfind("http://", 0) != 0 && r.server.rfind("https://", 0) != 0) {
        error = "--server needs an http:// or https:// URL, not \"" + r.server + "\"";
        return false;
      }
    } else if (arg == "--script") {
      if (!value(r.script)) return false;
    } else if (arg == "--record") {
      if (!value(r.record)) return false;
    } else if (arg == "--replay") {
      if (!value(r.replay)) return false;
    } else if (arg == "--render-cue") {
      if (!value(r.renderCue)) return false;
    } else if (arg == "--render-icon") {
      if (!bounded("a size in pixels", IconArt::kMinSize, IconArt::kMaxSize, n)) return false;
      r.renderIcon = static_cast<int>(n);
    } else if (arg == "--maskable") {
      r.maskable = true;
    } else if (arg == "--out") {
      if (!value(r.out)) return false;
    } else if (arg == "--seed") {
      // The upper bound is 4294967295, the largest uint32_t, so the cast below loses nothing.
      if (!bounded("a whole number", 0, 0xffffffffLL, n)) return false;
      r.seed = static_cast<uint32_t>(n);
    } else if (arg == "--frames") {
      if (!value(v)) return false;
      // A negative count is refused here because, after the loop, a value below 0 is what marks
      // the frame count as not given.
      if (!ParseWhole(v, r.frames) || r.frames < 0) {
        error = "--frames needs a whole number of 0 or more, not \"" + v + "\"";
        return false;
      }
    } else if (arg == "--speed") {
      if (!bounded("a whole number", 1, 16, n)) return false;
      r.speed = static_cast<int>(n);
    } else if (arg == "--mode") {
      if (!value(r.mode)) return false;
      if (r.mode != "stage" && r.mode != "challenge") {
        error = "--mode needs stage or challenge, not \"" + r.mode + "\"";
        return false;
      }
    } else if (arg == "--stage") {
      if (!bounded("a stage index", 0, 26, n)) return false;
      r.stage = static_cast<int>(n);
    } else if (arg == "--screenshot") {
      if (!value(v)) return false;
      const auto eq = v.find('=');
      long frame = 0;
      // The split is at the first '=': "120=a=b.png" means frame 120 and the file "a=b.png".
      // "=a.png" fails because its frame is empty, and "120=" because its file name is.
      if (eq == std::string::npos || !ParseWhole(std::string_view(v).substr(0, eq), frame) || frame < 0 ||
          eq + 1 == v.size()) {
        error = "--screenshot needs FRAME=FILE.png, not \"" + v + "\"";
        return false;
      }
      r.screenshots.emplace_back(frame, v.substr(eq + 1));
    } else {
      error = "unknown option " + std::string(arg);
      return false;
    }
  }
  if (!r.replay.empty()) {
    // The record says where play starts and what it is fed.
    const bool startGiven = r.scene != CommandLine().scene || r.seed || !r.mode.empty();
    if (startGiven || !r.script.empty() || !r.record.empty()) {
      error = "--replay plays the record's own start and inputs: no --scene, --seed, --mode, --script or --record";
      return false;
    }
  }
  // A headless replay runs to its record's end unless told otherwise.
  if (r.headless && r.frames < 0 && r.replay.empty()) r.frames = 600;
  if (r.simulationOnly && !r.headless) {
    error = "--simulation-only goes with --headless";
    return false;
  }
  if (r.simulationOnly && !r.screenshots.empty()) {
    error = "--screenshot needs drawing, which --simulation-only leaves out";
    return false;
  }
  if (!r.renderCue.empty() && r.out.empty()) {
    error = "--render-cue needs --out FILE.wav";
    return false;
  }
  if (r.renderIcon > 0 && r.out.empty()) {
    error = "--render-icon needs --out FILE.png";
    return false;
  }
  // A renderIcon of 0 means that no icon was asked for, which would leave --maskable with nothing
  // to apply to.
  if (r.maskable && r.renderIcon == 0) {
    error = "--maskable goes with --render-icon";
    return false;
  }
  return true;
}

}  // namespace rw
