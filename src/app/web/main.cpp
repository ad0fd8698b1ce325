// The page's ringwash: the same game and command line as the desktop's (the page passes its
// arguments), talking to the ranking server that served the page; and what the page's tests ask of
// the running game (a state probe, where a control is), so they can drive it with real touches.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "game/GameSetup.h"
#include "platform/DataRoot.h"
#include "ui/UiInput.h"

extern "C" {

// The headless probe's snapshot, as JSON.
EMSCRIPTEN_KEEPALIVE const char* rw_web_probe() {
  static std::string s_text;
  nlohmann::ordered_json probe;
  rw::GameSetup::FillProbe(probe);
  s_text = probe.dump();
  return s_text.c_str();
}

// "x,y" of the control with that name or label, in drawable pixels from the top left; "" when it
// is not on screen.
EMSCRIPTEN_KEEPALIVE const char* rw_web_tap_target(const char* label, int drawableHeight) {
  static std::string s_text;
  rw::Vec2 at;
  s_text = rw::UiInput::FindTapTarget(label, at)
               ? std::to_string(at.x) + "," + std::to_string(static_cast<float>(drawableHeight) - at.y)
               : "";
  return s_text.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  // Both live for the whole page: the browser's frame loop goes on after main returns.
  static rw::CommandLine options;
  std::string error;
  if (!rw::CommandLine::Parse(argc, argv, options, error)) {
    std::fprintf(stderr, "ringwash: %s\n", error.c_str());
    EM_ASM({ if (Module.onRunEnded) Module.onRunEnded(2); });
    return 2;
  }
  // Packaged into the page's file system by the build (web/CMakeLists.txt).
  rw::DataRoot::Set("/ringwash");
  if (options.server.empty()) {
    // Same origin: no cross-origin requests, and whoever hosts the page hosts its ranking.
    options.server = std::string(emscripten_run_script_string("location.origin")) + "/parse";
  }
  static rw::GameApp app(options);
  try {
    return app.Run();
  } catch (const std::exception& e) {
    // The page cannot show a crash dialog: say what stopped the game where its log goes.
    std::fprintf(stderr, "ringwash: stopped by an unexpected error: %s\n", e.what());
    throw;
  }
}
