// House adverts: readiness, results and their delivery, scripted answers, and the settings file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "backend/AdvertHouseService.h"

namespace rw {
namespace {

using Result = AdvertService::ShowResult;

class AdvertHouseServiceTest : public ::testing::Test {
 protected:
  void Start(const AdvertSettings& settings, bool headless) {
    _service.Configure(settings, headless);
    _service.Initialize("ringwash");
  }
  void ShowRewarded() {
    _result.reset();
    _service.Show(AdvertService::kPlacementRewardedVideo, [this](Result r) { _result = r; });
  }
  // Steps whole frames of real time until the result arrives (or the limit).
  int FramesUntilResult(int limit = 1000) {
    for (int frame = 1; frame <= limit; ++frame) {
      _service.Step(1.f / 60);
      if (_result) return frame;
    }
    return -1;
  }

  AdvertHouseService _service;
  std::optional<Result> _result;
};

TEST_F(AdvertHouseServiceTest, ReadinessFollowsSettingsInitialisationAndPlacement) {
  struct Case {
    const char* name;
    bool enabled, ready, initialise;
    const char* placement;
    bool expected;
  };
  for (const Case& c :
       {Case{"ready", true, true, true, "rewardedVideo", true},
        Case{"video placement", true, true, true, "video", true},
        Case{"unknown placement", true, true, true, "banner", false},
        Case{"not initialised", true, true, false, "video", false}, Case{"disabled", false, true, true, "video", false},
        Case{"not ready", true, false, true, "video", false}}) {
    AdvertHouseService service;
    AdvertSettings settings;
    settings.enabled = c.enabled;
    settings.ready = c.ready;
    service.Configure(settings, false);
    if (c.initialise) service.Initialize("ringwash");
    EXPECT_EQ(service.IsReady(c.placement), c.expected) << c.name;
    EXPECT_EQ(service.IsSupported(), c.enabled) << c.name;
  }
}

TEST_F(AdvertHouseServiceTest, ResultsArriveOnlyInALaterStep) {
  Start({}, false);
  ShowRewarded();
  EXPECT_TRUE(_service.IsPlaying());
  EXPECT_FALSE(_service.IsReady("video")) << "one advert at a time";
  _service.Close();
  EXPECT_FALSE(_result) << "never from inside Close or Show";
  _service.Step(0);
  EXPECT_EQ(_result, Result::Skipped);
  EXPECT_FALSE(_service.IsShowing());
}

TEST_F(AdvertHouseServiceTest, ClosingBeforeTheEndSkipsAfterItFinishes) {
  AdvertSettings settings;
  settings.seconds = 2;
  Start(settings, false);
  ShowRewarded();
  for (int i = 0; i < 119; ++i) _service.Step(1.f / 60);
  EXPECT_FALSE(_service.HasReachedEnd());
  _service.Close();
  _service.Step(0);
  EXPECT_EQ(_result, Result::Skipped);

  ShowRewarded();
  for (int i = 0; i < 121; ++i) _service.Step(1.f / 60);
  EXPECT_TRUE(_service.HasReachedEnd());
  EXPECT_FALSE(_result) << "the window waits for the close button";
  _service.Close();
  _service.Step(0);
  EXPECT_EQ(_result, Result::Finished);
}

TEST_F(AdvertHouseServiceTest, ShowingWhatIsNotReadyFailsLater) {
  AdvertSettings settings;
  settings.ready = false;
  Start(settings, false);
  ShowRewarded();
  EXPECT_FALSE(_service.IsPlaying());
  EXPECT_EQ(FramesUntilResult(), 1);
  EXPECT_EQ(_result, Result::Failed);
}

TEST_F(AdvertHouseServiceTest, FailureRateDecidesHowManyFail) {
  struct Case {
    double rate;
    int low, high;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, 200, 200}, Case{0.25, 30, 70}}) {
    AdvertSettings settings;
    settings.failureRate = c.rate;
    Start(settings, false);
    _service.SeedFailures(7);
    int failed = 0;
    for (int i = 0; i < 200; ++i) {
      ShowRewarded();
      _service.Close();
      _service.Step(0);
      failed += _result == Result::Failed;
    }
    EXPECT_GE(failed, c.low) << c.rate;
    EXPECT_LE(failed, c.high) << c.rate;
  }
}

TEST_F(AdvertHouseServiceTest, HeadlessAnswersFollowTheScriptAndTheLastRepeats) {
  AdvertSettings settings;
  settings.seconds = 1;
  settings.failureRate = 1;  // ignored: the script decides
  settings.headlessResults = {Result::Skipped, Result::Failed, Result::Finished};
  Start(settings, true);
  struct Expect {
    Result result;
    int frames;
  };
  for (const Expect& e : {Expect{Result::Skipped, 2}, Expect{Result::Failed, 1}, Expect{Result::Finished, 61},
                          Expect{Result::Finished, 61}}) {
    ShowRewarded();
    EXPECT_EQ(FramesUntilResult(), e.frames);
    EXPECT_EQ(_result, e.result);
  }
}

TEST_F(AdvertHouseServiceTest, ACallbackMayShowTheNextAdvert) {
  Start({}, false);
  int calls = 0;
  _service.Show("video", [&](Result) {
    ++calls;
    _service.Show("video", [&](Result r) { _result = r; });
  });
  _service.Close();
  _service.Step(0);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(_service.IsPlaying());
  _service.Close();
  _service.Step(0);
  EXPECT_EQ(_result, Result::Skipped);
}

TEST_F(AdvertHouseServiceTest, ReconfiguringEndsTheAdvertInProgressAsFailed) {
  Start({}, false);
  ShowRewarded();
  _service.Configure(AdvertSettings{}, false);
  _service.Step(0);
  EXPECT_EQ(_result, Result::Failed);
}

TEST(AdvertSettingsTest, ReadsTheAdvertsTableAndRejectsBadValues) {
  struct Case {
    const char* text;
    bool ok;
  };
  const auto file = std::filesystem::temp_directory_path() / "rw_advert_settings_test.toml";
  for (const Case& c : {Case{"[adverts]\nenabled = false\nready = false\nfailure_rate = 0.5\nseconds = 3\n"
                             "game_id = \"abc\"\nheadless_results = [\"skipped\", \"Finished\"]\n",
                             true},
                        Case{"[online]\napp_id = \"x\"\n", true}, Case{"[adverts]\nfailure_rate = 1.5\n", false},
                        Case{"[adverts]\nseconds = 0\n", false}, Case{"[adverts]\nenabled = \"yes\"\n", false},
                        Case{"[adverts]\ngame_id = \"\"\n", false},
                        Case{"[adverts]\nheadless_results = [\"maybe\"]\n", false}, Case{"[adverts\n", false}}) {
    std::ofstream(file) << c.text;
    std::string error;
    const AdvertSettings s = AdvertSettings::Load(file, &error);
    EXPECT_EQ(error.empty(), c.ok) << c.text << error;
    if (!c.ok) {
      EXPECT_TRUE(s.enabled && s.ready && s.gameId == "ringwash") << "defaults after a bad file";
    }
  }
  std::ofstream(file) << "[adverts]\nenabled = false\nfailure_rate = 1\nseconds = 3\ngame_id = \"abc\"\n"
                         "headless_results = [\"skipped\", \"Finished\"]\n";
  const AdvertSettings s = AdvertSettings::Load(file);
  EXPECT_FALSE(s.enabled);
  EXPECT_DOUBLE_EQ(s.failureRate, 1);
  EXPECT_DOUBLE_EQ(s.seconds, 3);
  EXPECT_EQ(s.gameId, "abc");
  EXPECT_EQ(s.headlessResults, (std::vector<Result>{Result::Skipped, Result::Finished}));
  std::filesystem::remove(file);
}

TEST(AdvertSettingsTest, TheEnvironmentListOverridesTheFileInHeadlessRuns) {
  const auto folder = std::filesystem::temp_directory_path() / "rw_advert_env_test";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / AdvertSettings::kFileName) << "[adverts]\nheadless_results = [\"finished\"]\n";
  setenv(AdvertSettings::kResultsEnvironmentVariable, "failed, skipped", 1);
  AdvertHouseService service;
  service.Configure(folder, true);
  EXPECT_EQ(service.Settings().headlessResults, (std::vector<Result>{Result::Failed, Result::Skipped}));
  service.Configure(folder, false);
  EXPECT_EQ(service.Settings().headlessResults, (std::vector<Result>{Result::Finished})) << "only headless";
  unsetenv(AdvertSettings::kResultsEnvironmentVariable);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rw
