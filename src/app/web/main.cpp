// The page's ringwash: the same game and command line as the desktop's (the page passes its
// arguments), talking to the ranking server that served the page; the fonts the page fetches later;
// and what the page's tests ask of the running game (a state probe, where a control is), so they
// can drive it with real touches.
#include <emscripten.h>

#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "engine/Time.h"
#include "game/GameSetup.h"
#include "game/art/GameAssets.h"
#include "game/shared/SceneFlow.h"
#include "platform/DataRoot.h"
#include "ui/UiCanvas.h"
#include "ui/UiGraphic.h"
#include "ui/UiInput.h"
#include "ui/UiInputField.h"

extern "C" {

// The headless probe's snapshot, as JSON, with the frame number and whether a scene fade runs: the
// page's tests count the game's own frames instead of guessing times.
EMSCRIPTEN_KEEPALIVE const char* rw_web_probe() {
  static std::string s_text;
  nlohmann::ordered_json probe;
  probe["frame"] = rw::Time::frameCount;
  probe["fading"] = rw::SceneFlow::IsFading();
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

// Whether an input field that takes touches lies under (x, y), in drawable pixels from the top
// left. Safari on iOS opens the keyboard only for a focus made inside the touch's own handler, a
// frame before the game sees the tap: the page asks this there and focuses its input at once.
EMSCRIPTEN_KEEPALIVE int rw_web_text_field_at(float x, float y, int drawableHeight) {
  const rw::Vec2 at = rw::UiCanvas::Screen().ScreenToCanvas({x, static_cast<float>(drawableHeight) - y});
  rw::UiGraphic* hit = rw::UiInput::Raycast(at);
  for (rw::Transform* t = hit ? &hit->Object().GetTransform() : nullptr; t; t = t->Parent()) {
    if (const auto* field = t->Object().GetComponent<rw::UiInputField>()) return field->interactable ? 1 : 0;
  }
  return 0;
}

// A face the page fetched after the first frame (the kana and kanji only names need): one more
// fallback of the game's font. 0 when the font is not loaded yet or the file is no face.
EMSCRIPTEN_KEEPALIVE int rw_web_add_font(const char* path) {
  return rw::GameAssets::IsLoaded() && rw::GameAssets::MainFont().AddFallbackFile(path) ? 1 : 0;
}

// Whether the game's font draws every character of the UTF-8 text (no box): for the page's tests.
EMSCRIPTEN_KEEPALIVE int rw_web_font_covers(const char* text) {
  return rw::GameAssets::IsLoaded() && rw::GameAssets::MainFont().Covers(text) ? 1 : 0;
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
