// The launch the play-field allocation tests start from: a headless challenge saving into the
// test's own folder, its scenes registered, the log kept off stderr.
#pragma once

#include "engine/Log.h"
#include "game/GameSetup.h"
#include "game/controller/LaunchSettings.h"
#include "support/TempFolder.h"

namespace rw::test {

inline void LaunchHeadlessChallenge(const TempFolder& save) {
  GameSettings settings;
  settings.saveDir = save.Path().string();
  settings.mode = "challenge";
  settings.headless = true;
  LaunchSettings::Configure(settings);
  GameSetup::RegisterScenes();
  Log::SetStderrEnabled(false);
}

}  // namespace rw::test
