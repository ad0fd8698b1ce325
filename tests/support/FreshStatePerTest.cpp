// Linked into the test programs that run the game in-process: every test saves into a fresh temp
// folder of its own, never the user's own save, and starts from the default launch settings, an
// unconfigured online service and house adverts not yet set up (they read their settings from the
// save folder on first use). A save, a setting or a ranking file left by one test never reaches the
// next, and none lands in the working folder.
#include <gtest/gtest.h>

#include <memory>

#include "backend/AdvertHouseService.h"
#include "backend/OnlineService.h"
#include "game/controller/LaunchSettings.h"
#include "support/TempFolder.h"

namespace {

class FreshStatePerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    rw::OnlineService::Instance().Reset();
    rw::AdvertHouseService::Shared() = rw::AdvertHouseService();
    _folder = std::make_unique<rw::test::TempFolder>("game-save");
    rw::GameSettings settings;
    settings.saveDir = _folder->Path().string();
    rw::LaunchSettings::Configure(settings);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    // The embedded server lets go of its file before the folder goes.
    rw::OnlineService::Instance().Reset();
    rw::LaunchSettings::Configure(rw::GameSettings{});
    _folder.reset();
  }

 private:
  std::unique_ptr<rw::test::TempFolder> _folder;
};

const bool kInstalled = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStatePerTest);
  return true;
}();

}  // namespace
