// House adverts: readiness, results and their delivery, scripted answers, and the settings file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "backend/AdvertHouseService.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace rw {
namespace {

using Result = AdvertService::ShowResult;

// Drives one service by hand. Time passes only through Step, and the callback puts its answer into
// _result, which stays empty until an answer has been delivered.
class AdvertHouseServiceTest : public ::testing::Test {
 protected:
  // Settings go in before Initialize, the order the other tests here follow too.
  void Start(const AdvertSettings& settings, bool headless) {
    _service.Configure(settings, headless);
    _service.Initialize("ringwash");
  }
  void ShowRewarded() {
    // Clears the answer of an earlier advert, which would otherwise pass for the answer to this
    // one.
    _result.reset();
    _service.Show(AdvertService::kPlacementRewardedVideo, [this](Result r) { _result = r; });
  }
  // Steps whole frames of real time until the result arrives (or the limit).
  int FramesUntilResult(int limit = 1000) {
    // Counts from 1, so an answer in the very first step gives 1; -1 means that none came within
    // the limit.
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
    // A new service for each case, as one that was already initialised would spoil the "not
    // initialised" case.
    AdvertHouseService service;
    AdvertSettings settings;
    settings.enabled = c.enabled;
    settings.ready = c.ready;
    service.Configure(settings, false);
    if (c.initialise) service.Initialize("ringwash");
    EXPECT_EQ(service.IsReady(c.placement), c.expected) << c.name;
    // Support depends on the enabled setting alone, while readiness also needs the ready setting,
    // initialisation and a known placement.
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
  // A step of zero seconds delivers the waiting result without moving the advert on.
  _service.Step(0);
  EXPECT_EQ(_result, Result::Skipped);
  EXPECT_FALSE(_service.IsShowing());
}

TEST_F(AdvertHouseServiceTest, ClosingBeforeTheEndSkipsAfterItFinishes) {
  AdvertSettings settings;
  settings.seconds = 2;
  Start(settings, false);
  ShowRewarded();
  // 119 frames are about 1.98 s of the 2 s. The test stays one frame clear of 120 on either side,
  // because the sum of many 1/60 floats need not be exactly 2.
  for (int i = 0; i < 119; ++i) _service.Step(1.f / 60);
  EXPECT_FALSE(_service.HasReachedEnd());
  _service.Close();
  _service.Step(0);
  EXPECT_EQ(_result, Result::Skipped);

  ShowRewarded();
  // 121 frames are about 2.02 s, just past the end.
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
  // The failure is decided at once but still delivered through a step, the first one.
  EXPECT_EQ(FramesUntilResult(), 1);
  EXPECT_EQ(_result, Result::Failed);
}

TEST_F(AdvertHouseServiceTest, FailureRateDecidesHowManyFail) {
  struct Case {
    double rate;
    int low, high;
  };
  // At 0.25 about 50 of the 200 are expected to fail; 30 to 70 leaves room for chance. The rates 0
  // and 1 must be exact.
  for (const Case& c : {Case{0, 0, 0}, Case{1, 200, 200}, Case{0.25, 30, 70}}) {
    AdvertSettings settings;
    settings.failureRate = c.rate;
    Start(settings, false);
    // A fixed seed gives the same failures in every run.
    _service.SeedFailures(7);
    int failed = 0;
    for (int i = 0; i < 200; ++i) {
      ShowRewarded();
      // An advert that did not fail is closed at once and ends as Skipped, so only true failures
      // are counted below.
      _service.Close();
      _service.Step(0);
      failed += _result == Result::Failed;
    }
    EXPECT_GE(failed, c.low) << c.rate;
    EXPECT_LE(failed, c.high) << c.rate;
  }
}

// In headless runs no one closes the window, so the service takes its answers from the list, in
// order, and works out for itself when each one is due.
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
  // Frames until the answer: a failure comes in the first step, a skip in the second, and a
  // finished advert of 1 s after its 60 frames and one more. The fourth request runs past the end
  // of the list and gets the last answer again.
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
    // Called from inside the delivery of the first result, so by then the service must already
    // count the first advert as over, or this one would be refused.
    _service.Show("video", [&](Result r) { _result = r; });
  });
  _service.Close();
  _service.Step(0);
  // The outer callback runs once; the second advert answers through its own.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(_service.IsPlaying());
  _service.Close();
  _service.Step(0);
  EXPECT_EQ(_result, Result::Skipped);
}

TEST_F(AdvertHouseServiceTest, ReconfiguringEndsTheAdvertInProgressAsFailed) {
  Start({}, false);
  ShowRewarded();
  // The advert is dropped, but its callback is still owed an answer, which comes with the next
  // step.
  _service.Configure(AdvertSettings{}, false);
  _service.Step(0);
  EXPECT_EQ(_result, Result::Failed);
}

TEST(AdvertSettingsTest, ReadsTheAdvertsTableAndKeepsTheDefaultOfEachBadValue) {
  const test::TempFolder dir("advert-settings");
  const auto file = dir.Path() / AdvertSettings::kFileName;
  const std::string at = file.string() + ": ";
  // Each note has the same form: file, line, what the value must be, and this ending.
  const std::string kept = "; its default is used";
  struct Case {
    const char* text;
    bool enabled;
    double failureRate;
    double seconds;
    const char* gameId;
    std::vector<Result> results;
    std::vector<std::string> notes;
  };
  const std::vector<Result> finished{Result::Finished};
  // A bad value costs only itself: failure_rate = 1.5 is noted with its line while seconds = 60,
  // the upper bound, is kept. In a list one bad entry rejects the whole list, so "skipped"
  // followed by 3 falls back to the default. Keys of other tables are passed over without a note.
  const Case cases[] = {
      {"[adverts]\nenabled = false\nready = false\nfailure_rate = 0.5\nseconds = 3\ngame_id = \"abc\"\n"
       "headless_results = [\"skipped\", \"Finished\"]\n",
       false, 0.5, 3, "abc", {Result::Skipped, Result::Finished}, {}},
      {"[online]\napp_id = \"x\"\n", true, 0, 5, "ringwash", finished, {}},
      {"[adverts]\nenabled = false\nfailure_rate = 1.5\nseconds = 60\n", false, 0, 60, "ringwash", finished,
       {at + "line 3: adverts.failure_rate must be a number from 0 to 1" + kept}},
      {"[adverts]\ngame_id = \"\"\nfailure_rate = nan\nseconds = 0\n", true, 0, 5, "ringwash", finished,
       {at + "line 2: adverts.game_id must be a non-empty string" + kept,
        at + "line 3: adverts.failure_rate must be a number from 0 to 1" + kept,
        at + "line 4: adverts.seconds must be a number from 1 to 60" + kept}},
      {"[adverts]\nenabled = \"yes\"\nseconds = 2\n", true, 0, 2, "ringwash", finished,
       {at + "line 2: adverts.enabled must be true or false" + kept}},
      {"[adverts]\nheadless_results = [\"maybe\"]\n", true, 0, 5, "ringwash", finished,
       {at + "line 2: adverts.headless_results must be a list of \"failed\", \"skipped\" or \"finished\"" + kept}},
      {"[adverts]\n\nheadless_results = [\"skipped\", 3]\n", true, 0, 5, "ringwash", finished,
       {at + "line 3: adverts.headless_results must be a list of \"failed\", \"skipped\" or \"finished\"" + kept}},
  };
  for (const Case& c : cases) {
    dir.Write(AdvertSettings::kFileName, c.text);
    std::vector<std::string> notes;
    const AdvertSettings s = AdvertSettings::Load(file, &notes);
    EXPECT_EQ(s.enabled, c.enabled) << c.text;
    EXPECT_DOUBLE_EQ(s.failureRate, c.failureRate) << c.text;
    EXPECT_DOUBLE_EQ(s.seconds, c.seconds) << c.text;
    EXPECT_EQ(s.gameId, c.gameId) << c.text;
    EXPECT_EQ(s.headlessResults, c.results) << c.text;
    // Compares the notes whole and in order, so an extra note fails the case as well.
    EXPECT_EQ(notes, c.notes) << c.text;
  }
}

TEST(AdvertSettingsTest, ABrokenFileIsLoggedWithFileAndLineAndTheDefaultsApply) {
  const test::TempFolder dir("advert-broken");
  const auto file = dir.Write(AdvertSettings::kFileName, "[adverts]\nready = false\n[adverts\n");
  test::LogCapture log;
  AdvertHouseService service;
  // This form of Configure takes the folder and looks for the settings file in it by its fixed
  // name.
  service.Configure(dir.Path(), false);
  EXPECT_TRUE(service.Settings().ready);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].rfind("Advert settings: " + file.string() + ": line 3: ", 0), 0u) << log.lines[0];
  EXPECT_TRUE(log.lines[0].ends_with("; the defaults are used")) << log.lines[0];
}

TEST(AdvertSettingsTest, TheEnvironmentListOverridesTheFileInHeadlessRuns) {
  const test::TempFolder folder("advert-env");
  folder.Write(AdvertSettings::kFileName, "[adverts]\nheadless_results = [\"finished\"]\n");
  // Set before Configure, which reads it. The space after the comma is accepted.
  setenv(AdvertSettings::kResultsEnvironmentVariable, "failed, skipped", 1);
  AdvertHouseService service;
  service.Configure(folder.Path(), true);
  EXPECT_EQ(service.Settings().headlessResults, (std::vector<Result>{Result::Failed, Result::Skipped}));
  // The same service configured again with a window: the variable is still set but no longer
  // counts, and the list comes from the file.
  service.Configure(folder.Path(), false);
  EXPECT_EQ(service.Settings().headlessResults, (std::vector<Result>{Result::Finished})) << "only headless";
  // Removed so that later tests in the same program do not see it.
  unsetenv(AdvertSettings::kResultsEnvironmentVariable);
}

}  // namespace
}  // namespace rw
