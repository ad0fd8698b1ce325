// Advert offers, rewards and chances against a scripted service; the house panel in a world.
#include <gtest/gtest.h>

#include "support/LogCapture.h"

#include <optional>
#include <string>
#include <vector>

#include "backend/AdvertHouseService.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "game/GameSetup.h"
#include "game/controller/SUniqueGameController.h"
#include "game/shared/AdvertHousePanel.h"
#include "game/controller/Localize.h"
#include "game/shared/AdvertOffers.h"
#include "game/shared/LuckyAdsUI.h"
#include "ui/UiButton.h"
#include "ui/UiCanvas.h"
#include "ui/UiFactory.h"
#include "ui/UiText.h"

namespace rw {
namespace {

using Result = AdvertService::ShowResult;

// Answers only when the test says so.
class ScriptedAdverts : public AdvertService {
 public:
  // Set to false to act as a service with no video loaded.
  bool ready = true;
  std::vector<std::string> shown;

  bool IsSupported() const override { return true; }
  void Initialize(const std::string& id) override { gameId = id; }
  bool IsInitialized() const override { return !gameId.empty(); }
  // A video that is still waiting for its answer also makes the service not ready, so a second one
  // cannot be offered meanwhile.
  bool IsReady(std::string_view) const override { return ready && !_pending; }
  void Show(std::string_view placement, ResultCallback onResult) override {
    shown.emplace_back(placement);
    // Keeping the callback is what marks a video as showing; nothing is reported until Answer.
    _pending = std::move(onResult);
  }
  bool IsShowing() const override { return static_cast<bool>(_pending); }
  void Answer(Result result) {
    // The callback is taken out and the member cleared before the call, so that code run by it
    // finds the service idle and may show another video without having it wiped afterwards.
    ResultCallback callback = std::move(_pending);
    _pending = nullptr;
    callback(result);
  }
  std::string gameId;

 private:
  ResultCallback _pending;
};

using test::LogCapture;

class AdvertOffersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    // Installed before the world gets its controller, so that code asking for the advert service
    // reaches the script.
    AdvertService::SetInstance(&adverts);
    {
      World::CreationBatch batch(world);  // the controller starts once both halves are there
      SceneObject& o = world.CreateObject("GameController");
      o.AddComponent<SGameController>();
      game = &o.AddComponent<SUniqueGameController>();
    }
    ASSERT_EQ(SUniqueGameController::Instance(), game);
    // A known starting point for the reward tests, which count up from 2.
    game->_currentSaveData->_maxContinue = 2;
  }
  // The service is held by pointer, so it is unhooked before the fixture's own adverts object is
  // destroyed.
  void TearDown() override { AdvertService::SetInstance(nullptr); }

  // Declared before the world and so destroyed after it.
  ScriptedAdverts adverts;
  World world;
  SUniqueGameController* game = nullptr;
};

TEST_F(AdvertOffersTest, ExtraContinuesAreOfferedOnlyWithNoneLeftNotYetTakenAndAVideoReady) {
  struct Case {
    const char* name;
    int continues;
    bool seen, ready;
    int probability;
    bool offered;
  };
  // Each refused row changes one condition of the offered row, so a failure points at that
  // condition. A probability of 100 or 0 takes chance out of the draw.
  for (const Case& c : {Case{"offered", 0, false, true, 100, true}, Case{"continues left", 1, false, true, 100, false},
                        Case{"reward taken", 0, true, true, 100, false}, Case{"no video", 0, false, false, 100, false},
                        Case{"draw lost", 0, false, true, 0, false}}) {
    game->_currentContinue = c.continues;
    game->_hasSeenRetryLuckyAds = c.seen;
    adverts.ready = c.ready;
    EXPECT_EQ(AdvertOffers::ShouldOfferRetryNums(*game, c.probability), c.offered) << c.name;
  }
}

TEST_F(AdvertOffersTest, ThePercentDrawOverEveryMillisecondSeedIsNearItsChance) {
  for (int probability : {30, 70}) {
    int offered = 0;
    // Seeding with 0 to 999 makes the outcome repeatable. For 30 percent about 300 of the 1000
    // first draws should win, and the tolerance of 60 accepts 240 to 360.
    for (uint32_t ms = 0; ms < 1000; ++ms) {
      Random::Seed(ms);
      offered += AdvertOffers::DrawPercent(probability);
    }
    EXPECT_NEAR(offered, probability * 10, 60) << probability;
  }
}

TEST_F(AdvertOffersTest, TheExtraContinuesRewardIsHalfTheSavedContinuesAndOncePerRun) {
  // The half is rounded down: 5 gives 2 and 9 gives 4.
  for (auto [saved, extra] : {std::pair{5, 2}, std::pair{2, 1}, std::pair{9, 4}}) {
    game->_currentSaveData->_maxContinue = saved;
    // Clears what the previous round took, since the reward is given once per run.
    game->_hasSeenRetryLuckyAds = false;
    game->_currentContinue = 0;
    EXPECT_EQ(AdvertOffers::BeginRetryNumsReward(*game), extra) << saved;
    EXPECT_FALSE(AdvertOffers::ShouldOfferRetryNums(*game, 100)) << "taken for the run";
  }
}

TEST_F(AdvertOffersTest, GivingUpFlagsTheStageSelectOfferOnlyWithNoContinueLeft) {
  // Only zero continues sets the flag; a single one left is enough to withhold it.
  for (auto [continues, flagged] : {std::pair{0, true}, std::pair{1, false}, std::pair{3, false}}) {
    game->_currentContinue = continues;
    EXPECT_EQ(AdvertOffers::CanAdsAfterGivingUp(*game), flagged) << continues;
  }
}

TEST_F(AdvertOffersTest, StageSelectOfferNeedsTheFlagEightOrFewerContinuesTheDrawAndAVideo) {
  struct Case {
    const char* name;
    bool canAds;
    int maxContinue, probability;
    bool ready, offered;
  };
  // Eight continues are still accepted and nine are not, which fixes the limit from both sides.
  for (const Case& c : {Case{"offered", true, 8, 100, true, true}, Case{"not flagged", false, 2, 100, true, false},
                        Case{"nine continues", true, 9, 100, true, false}, Case{"draw lost", true, 2, 0, true, false},
                        Case{"no video", true, 2, 100, false, false}}) {
    // A copy, because the call takes the flag by reference and clears it, even when the offer is
    // refused.
    bool canAds = c.canAds;
    SaveData save;
    save._maxContinue = c.maxContinue;
    adverts.ready = c.ready;
    EXPECT_EQ(AdvertOffers::TakeStageSelectOffer(canAds, save, c.probability), c.offered) << c.name;
    EXPECT_FALSE(canAds) << c.name << ": the flag is read once";
  }
}

TEST_F(AdvertOffersTest, SevenStageSelectRewardsRaiseTheSavedContinuesToNineAndStopTheOffer) {
  // From the 2 set in SetUp, seven rewards of one each give 3 to 9.
  for (int expected = 3; expected <= 9; ++expected) EXPECT_EQ(AdvertOffers::GiveMaxContinueReward(*game), expected);
  // A separate save system reads the folder again, so the check sees what was written and not the
  // controller's copy in memory.
  SaveSystem stored(LaunchSettings::SaveFolder());
  ASSERT_TRUE(stored.Load());
  EXPECT_EQ(stored.CurrentSaveData()._maxContinue, 9) << "saved at once";
  bool canAds = true;
  // The flag is up and the draw is certain, so the nine continues alone refuse the offer.
  EXPECT_FALSE(AdvertOffers::TakeStageSelectOffer(canAds, *game->_currentSaveData, 100));
}

TEST_F(AdvertOffersTest, ChallengeChancesAskReadinessAndDrawInTheirOwnOrder) {
  // The retry asks readiness first: without a video it draws nothing.
  Random::Seed(42);
  // The first number after seed 42 serves as a marker: if a call below draws, the next value is no
  // longer this one.
  const float first = Random::Value();
  struct Case {
    const char* name;
    bool retry, ready;
    float ratio;
    bool shown, drew;
  };
  // A ratio of 1 wins the draw and -1 loses it. Without a video the retry leaves the random
  // sequence untouched, whereas the start check has already drawn, so swapping its two conditions
  // would shift later random numbers.
  for (const Case& c :
       {Case{"retry shown", true, true, 1, true, true}, Case{"retry lost", true, true, -1, false, true},
        Case{"retry, no video", true, false, 1, false, false}, Case{"start shown", false, true, 1, true, true},
        Case{"start lost", false, true, -1, false, true}, Case{"start, no video", false, false, 1, false, true}}) {
    adverts.ready = c.ready;
    // Reseeded for each case so that the marker is valid again.
    Random::Seed(42);
    const bool shown = c.retry ? AdvertOffers::ShouldShowRetryChallengeAds(c.ratio)
                               : AdvertOffers::ShouldShowStartChallengeAds(c.ratio);
    EXPECT_EQ(shown, c.shown) << c.name;
    // Reads one more number: equal to the marker means that the call drew nothing.
    EXPECT_EQ(Random::Value() != first, c.drew) << c.name;
  }
}

TEST_F(AdvertOffersTest, PlayingPausesTheMusicAndResumesItWhateverTheResult) {
  CuePlayer& music = game->BGMCueSource();
  for (Result result : {Result::Failed, Result::Skipped, Result::Finished}) {
    std::optional<Result> got;
    // The music is resumed before this callback runs, so a caller may start its own sound or pause
    // it again without being overruled.
    AdvertOffers::Play(AdvertService::kPlacementVideo, &music, [&](Result r) {
      EXPECT_FALSE(music.IsPaused()) << "resumed before the caller hears";
      got = r;
    });
    EXPECT_TRUE(music.IsPaused());
    adverts.Answer(result);
    EXPECT_EQ(got, result);
    EXPECT_FALSE(music.IsPaused());
  }
  // Three results, three requests, each under the plain video placement.
  EXPECT_EQ(adverts.shown, (std::vector<std::string>(3, "video")));
}

TEST_F(AdvertOffersTest, LegacyTitleContinuesOnlyAfterAFinishedVideoAndLogsEachResult) {
  // The match is exact: three deaths qualify, while two and four do not.
  for (auto [deaths, exists] : {std::pair{2, false}, std::pair{3, true}, std::pair{4, false}}) {
    game->_continueCntr = deaths;
    EXPECT_EQ(AdvertOffers::DoesCMExist(*game), exists) << deaths;
  }
  adverts.ready = false;
  // With no video ready the call returns false, and neither the service nor the continuation is
  // reached.
  EXPECT_FALSE(AdvertOffers::TryPlayTitleAdvert([] { FAIL() << "no video: the press does nothing"; }));
  EXPECT_TRUE(adverts.shown.empty());

  adverts.ready = true;
  struct Case {
    Result result;
    const char* line;
    bool continues;
  };
  for (const Case& c : {Case{Result::Failed, "The ad failed to be shown.", false},
                        Case{Result::Skipped, "The ad was skipped before reaching the end.", false},
                        Case{Result::Finished, "The ad was successfully shown.", true}}) {
    // A fresh capture for each case, so that the comparison below sees this result's line and no
    // earlier one.
    LogCapture log;
    bool continued = false;
    ASSERT_TRUE(AdvertOffers::TryPlayTitleAdvert([&] { continued = true; }));
    EXPECT_FALSE(game->BGMCueSource().IsPaused()) << "the title leaves the music alone";
    adverts.Answer(c.result);
    // A skipped video counts like a failed one: only Finished lets the title go on.
    EXPECT_EQ(continued, c.continues) << c.line;
    EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
  }
  EXPECT_EQ(adverts.shown, (std::vector<std::string>(3, "rewardedVideo")));
}

TEST_F(AdvertOffersTest, OfferMessagesAndBackdropBlink) {
  EXPECT_STREQ(AdvertOffers::MsgKey(AdvertOffers::Msg::GetRetryNums), "LuckyAdsMsg01");
  EXPECT_STREQ(AdvertOffers::MsgKey(AdvertOffers::Msg::IncreasMaxRetryNums), "LuckyAdsMsg02");
  const Color from{0, 0, 0, 1}, to{1, 0.5f, 0, 0};
  struct Case {
    float timer;
    float k;
  };
  // The speed is a quarter turn per second, so the expected blend follows (1 + sin(timer * speed))
  // / 2: halfway at 0 s, fully the second colour at 1 s and back at the first at 3 s.
  for (const Case& c : {Case{0, 0.5f}, Case{1, 1}, Case{3, 0}}) {
    const Color got = AdvertOffers::BlinkColor(from, to, c.timer, 1.5707963f);
    EXPECT_NEAR(got.r, c.k, 1e-4f) << c.timer;
    EXPECT_NEAR(got.g, 0.5f * c.k, 1e-4f) << c.timer;
    // Alpha falls from 1 to 0 as the blend grows, the opposite way to red and green, which shows
    // that it is blended as well.
    EXPECT_NEAR(got.a, 1 - c.k, 1e-4f) << c.timer;
  }
}

TEST_F(AdvertOffersTest, OfferPanelRewardsOnlyAVideoWatchedToTheEndAndStaysUpForAnotherTry) {
  LuckyAdsUI* panel = nullptr;
  {
    // The panel is built inside the batch, so its start runs after it is complete.
    World::CreationBatch batch(world);
    panel = &LuckyAdsUI::Create(UiFactory::Canvas(world, "UI").Object(), {0, -100});
  }
  int rewards = 0;
  panel->_onGiveReward.AddListener([&rewards] { ++rewards; });
  world.Step();
  EXPECT_FALSE(panel->IsShown()) << "hidden when its scene starts";
  EXPECT_FALSE(panel->_button->interactable);

  panel->Show(LuckyAdsUI::Msg::IncreasMaxRetryNums);
  EXPECT_TRUE(panel->IsShown());
  EXPECT_EQ(panel->_adsMsg->Text(), Localize::GetText("LuckyAdsMsg02"));
  // Showing a panel that is already up replaces its message.
  panel->Show(LuckyAdsUI::Msg::GetRetryNums);
  EXPECT_EQ(panel->_adsMsg->Text(), Localize::GetText("LuckyAdsMsg01"));
  EXPECT_TRUE(panel->CanPlayAds());

  CuePlayer& music = game->BGMCueSource();
  struct Case {
    Result result;
    const char* line;
    bool shownAfter;
    // The running total over the table, not the gain of one case.
    int rewardsAfter;
  };
  // The order matters: failed and skipped leave the panel up for the next press, while finished
  // hides it and must come last.
  for (const Case& c : {Case{Result::Failed, "The ad failed to be shown.", true, 0},
                        Case{Result::Skipped, "The ad was skipped before reaching the end.", true, 0},
                        Case{Result::Finished, "The ad was successfully shown.", false, 1}}) {
    SCOPED_TRACE(c.line);
    LogCapture log;
    // The panel is not shown again between cases, so the second and third presses depend on the
    // button having been enabled after the previous answer.
    panel->_button->Press();
    EXPECT_TRUE(music.IsPaused());
    // The button stays disabled until the service answers, which keeps a double press from asking
    // for two videos.
    EXPECT_FALSE(panel->_button->interactable) << "one video at a time";
    adverts.Answer(c.result);
    EXPECT_FALSE(music.IsPaused()) << "resumed whatever the result";
    EXPECT_EQ(log.lines, std::vector<std::string>{c.line});
    EXPECT_EQ(panel->IsShown(), c.shownAfter);
    EXPECT_EQ(panel->_button->interactable, c.shownAfter) << "a failed or skipped video can be tried again";
    EXPECT_EQ(rewards, c.rewardsAfter);
  }
  EXPECT_EQ(adverts.shown, (std::vector<std::string>(3, "rewardedVideo")));

  panel->Show(LuckyAdsUI::Msg::GetRetryNums);
  panel->closeButton->Press();
  EXPECT_FALSE(panel->IsShown()) << "declined";
  // Closing the panel hides it without raising the reward event, so the total stays at 1.
  EXPECT_EQ(rewards, 1);
}

TEST_F(AdvertOffersTest, TheHouseServiceIsSetUpOnFirstUseAndItsPanelClosesWithSkipped) {
  // Takes the scripted service away, so that the request below has to fall back on the house
  // service.
  AdvertService::SetInstance(nullptr);
  AdvertHouseService& house = AdvertHouseService::Shared();
  AdvertService& service = AdvertOffers::Service();
  EXPECT_EQ(&service, &house);
  EXPECT_TRUE(house.IsInitialized());
  EXPECT_EQ(house.GameId(), house.Settings().gameId);
  AdvertHousePanel& panel = AdvertHousePanel::Ensure(world);
  // Asking again returns the existing panel, so callers need not check whether one was made.
  EXPECT_EQ(&AdvertHousePanel::Ensure(world), &panel) << "one panel per world";

  CuePlayer& music = game->BGMCueSource();
  std::optional<Result> got;
  AdvertOffers::Play(AdvertService::kPlacementRewardedVideo, &music, [&](Result r) { got = r; });
  // The panel follows the service when the world steps, not at the moment of Play.
  world.Step();
  EXPECT_TRUE(panel.IsShown());
  EXPECT_TRUE(music.IsPaused());
  UiButton* close = panel.Object().GetComponentInChildren<UiButton>();
  ASSERT_NE(close, nullptr);
  // Pressed after a single frame, long before the end, so the result is Skipped and no reward is
  // due.
  close->Press();
  world.Step();
  EXPECT_EQ(got, Result::Skipped);
  EXPECT_FALSE(music.IsPaused());
  // The result is checked after one step and the hidden panel after a second, so the panel has a
  // further frame in which to disappear.
  world.Step();
  EXPECT_FALSE(panel.IsShown());
}

}  // namespace
}  // namespace rw
