// Every game test saves into a fresh temp folder of its own, never the user's own save, and starts
// from the default settings: a save or setting left by one test never reaches the next.
#include <gtest/gtest.h>

#include <memory>

#include "game/GameSetup.h"
#include "support/TempFolder.h"

namespace {

class FreshSavePerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    _folder = std::make_unique<rw::test::TempFolder>("game-save");
    rw::GameSettings settings;
    settings.saveDir = _folder->Path().string();
    rw::LaunchSettings::Configure(settings);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    rw::LaunchSettings::Configure(rw::GameSettings{});
    _folder.reset();
  }

 private:
  std::unique_ptr<rw::test::TempFolder> _folder;
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSavePerTest);
  return true;
}();

}  // namespace
