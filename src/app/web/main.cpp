// The page's ringwash: the same game and command line as the desktop's (the page passes its
// arguments), talking to the ranking server that served the page.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/DataRoot.h"

int main(int argc, char** argv) {
  // Both live for the whole page: the browser's frame loop goes on after main returns.
  static rw::CommandLine options;
  std::string error;
  if (!rw::CommandLine::Parse(argc, argv, options, error)) {
    std::fprintf(stderr, "ringwash: %s\n", error.c_str());
    return 2;
  }
  // Packaged into the page's file system by the build (web/CMakeLists.txt).
  rw::DataRoot::Set("/ringwash");
  if (options.server.empty()) {
    // Same origin: no cross-origin requests, and whoever hosts the page hosts its ranking.
    options.server = std::string(emscripten_run_script_string("location.origin")) + "/parse";
  }
  static rw::GameApp app(options);
  return app.Run();
}
