// Every game test saves into a fresh temp folder, never the user's own save.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "game/GameSetup.h"

namespace {

class GameTestEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::random_device rd;
    _dir = std::filesystem::temp_directory_path() / ("ringwash-game-tests-" + std::to_string(rd()));
    std::filesystem::create_directories(_dir);
    rw::GameSettings settings;
    settings.saveDir = _dir.string();
    rw::GameSetup::Configure(settings);
  }
  void TearDown() override { std::filesystem::remove_all(_dir); }

 private:
  std::filesystem::path _dir;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new GameTestEnvironment);

}  // namespace
