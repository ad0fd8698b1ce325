// The desktop ringwash executable: the game in a window, or headless, with its own local ranking
// server for offline play.
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "audio/CueExport.h"
#include "audio/CueSheet.h"
#include "embedded/EmbeddedRankingServer.h"
#include "game/GameSetup.h"
#include "game/art/IconArt.h"
#include "platform/DataRoot.h"

int main(int argc, char** argv) {
  rw::CommandLine options;
  std::string error;
  if (!rw::CommandLine::Parse(argc, argv, options, error)) {
    std::fprintf(stderr, "ringwash: %s\n%s", error.c_str(), rw::CommandLine::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(rw::CommandLine::Usage(), stdout);
    return 0;
  }
  if (!rw::DataRoot::Resolve(options.dataDir, error)) {
    std::fprintf(stderr, "ringwash: %s\n", error.c_str());
    return 1;
  }
  if (!options.renderCue.empty()) {
    // Dev command: one cue to a WAV file, without starting the game.
    auto sheet = rw::CueSheet::LoadDirectory(rw::CueSheet::DefaultDirectory(), error, rw::GameSetup::RequiredCues());
    if (!sheet || !rw::CueExport::RenderCueToWav(*sheet, options.renderCue, options.out, error)) {
      std::fprintf(stderr, "ringwash: %s\n", error.c_str());
      return 1;
    }
    return 0;
  }
  if (options.renderIcon > 0) {
    // Build step of the web app: the icon drawn with the game's art, without starting the game.
    return rw::IconArt::WritePng(options.out, options.renderIcon, options.maskable) ? 0 : 1;
  }
  rw::EmbeddedRankingServer::Install();
  rw::GameApp app(options);
  return app.Run();
}
