// The one copy of the launch settings and of the loaded tables.
#include "game/controller/LaunchSettings.h"

#include <memory>

#include "engine/Log.h"
#include "platform/PrefPath.h"

namespace rw {
namespace {
// Keeps the launch settings and the tables in file-level state behind static functions. Configure
// replaces the settings and rearms two one-time handouts, the direct start and the seed, while
// tables already loaded stay as they are.
GameSettings s_settings;
bool s_directStartTaken = false;
bool s_seedTaken = false;
std::unique_ptr<GameTables> s_tables;
}  // namespace

void LaunchSettings::Configure(const GameSettings& settings) {
  s_settings = settings;
  s_directStartTaken = false;
  s_seedTaken = false;
}

const GameSettings& LaunchSettings::Get() { return s_settings; }

std::optional<LaunchSettings::DirectStart> LaunchSettings::TakeDirectStart() {
  if (s_directStartTaken || s_settings.mode.empty()) return std::nullopt;
  s_directStartTaken = true;
  // Only the exact text "challenge" selects Challenge; every other non-empty mode starts Normal
  // play at the given stage.
  return DirectStart{s_settings.mode == "challenge" ? GameTables::Mode::Challenge : GameTables::Mode::Normal,
                     s_settings.stage};
}

std::optional<uint32_t> LaunchSettings::TakeLaunchSeed() {
  if (s_seedTaken) return std::nullopt;
  // Marked as taken even when no seed was configured, so later calls return nullopt either way.
  s_seedTaken = true;
  return s_settings.seed;
}

std::string LaunchSettings::SaveFolder() {
  if (!s_settings.saveDir.empty()) return s_settings.saveDir;
  std::string error;
  std::string folder = PrefPath::Get(error);
  if (folder.empty()) Log::Error("No folder for saved data: " + error);
  return folder;
}

bool LaunchSettings::LoadTables() {
  if (s_tables) return true;
  try {
    // A throw leaves s_tables null, so the next call tries the load again.
    s_tables = std::make_unique<GameTables>(GameTables::LoadFromFolder(GameTables::DefaultFolder()));
    return true;
  } catch (const TableLoadError& e) {
    Log::Error(e.what());
    return false;
  }
}

const GameTables& LaunchSettings::Tables() {
  if (!s_tables && !LoadTables()) throw TableLoadError("tables", 0, "the shipped tables do not load");
  return *s_tables;
}

}  // namespace rw
