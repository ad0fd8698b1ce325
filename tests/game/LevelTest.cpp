// The level manager in a logic-only play scene: the start after the fade and the tutorial pages,
// the stage clear with its progression and checkpoint, the two death sequences up to the continue
// screen with its advert offer, spending a continue, pausing when the window loses focus, and the
// challenge cycles with their bell.
#include <optional>
#include <string>
#include <vector>

#include "FrontendFixture.h"
#include "PlayFieldTestWorld.h"
#include "audio/AudioSystem.h"
#include "audio/CueSheet.h"
#include "game/enemies/FlushWater.h"
#include "game/level/ContinueUI.h"
#include "game/level/GameOverMessageUI.h"
#include "game/shared/LuckyAdsUI.h"
#include "game/shared/PlayerContinueNumUI.h"
#include "game/level/SettingMenuUI.h"
#include "game/level/TutorialPages.h"
#include "game/scenes/TestLevelScene.h"
#include "game/world/Bomb.h"
#include "ui/UiButton.h"

namespace rw {
namespace {

// Plays whole runs frame by frame and checks how each one starts, pauses and ends. A test loads a
// mode and stage, often calms the field with Quiet, forces an outcome through a large score, a
// death call or a decaying wall, and then counts frames until the level manager reaches the
// expected state. Results are read from the level manager, the game controller, the log and the
// names of the cues played. Those names pile up in one list for the whole test, so a test that
// loads several times has to clear it before it counts. Frame counts stand for time at 60 frames a
// second.
class LevelTest : public PlayFieldTest {
 protected:
  // The base fixture is set up first. A failed assertion here makes the test framework skip the
  // test body, so no test runs without its required cues. The listener stores each name as its own
  // string, because the view it receives is only certain to be valid during the call.
  void SetUp() override {
    PlayFieldTest::SetUp();
    ASSERT_TRUE(_audio.Init(CueSheet::DefaultDirectory(), false, GameSetup::RequiredCues()));
    _audio.SetCueListener([this](int, std::string_view name) { cues.emplace_back(name); });
  }

  // Frames until the condition holds (at most `limit`); the count, or -1.
  template <class Pred>
  int FramesUntil(Pred pred, int limit) {
    // The condition is checked only after a frame has run, so one that already holds gives 1 and
    // never 0. Callers can therefore treat every result above 0 as success.
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (pred()) return i;
    }
    return -1;
  }
  int CountCues(std::string_view name) const {
    int n = 0;
    for (const std::string& c : cues) n += c == name;
    return n;
  }
  ContinueUI* Continue() { return Level()->GetContinueUI(); }
  // The null check lets this be polled on every frame, even when the level has no continue screen
  // to return.
  bool ContinueShown() { return Continue() && Continue()->IsShown(); }

  AudioSystem _audio;
  std::vector<std::string> cues;
};

TEST_F(LevelTest, PlayStartsAfterTheFadeOrTheLastTutorialPage) {
  struct Case {
    int stage;
    int presses;
  };
  // Each stage is paired with the number of tutorial pages to dismiss: three for stage 0, two for
  // stage 1, none for stage 2 and one for stage 3.
  for (const Case c : {Case{0, 3}, Case{1, 2}, Case{2, 0}, Case{3, 1}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    Load("stage", c.stage, 1, false);
    EXPECT_EQ(Time::timeScale, 0) << "frozen during the opening fade";
    // 70 frames are about 1.17 s, which leaves ten frames to spare after the fade.
    Frames(70);  // the fade takes one second of real time
    EXPECT_EQ(Time::timeScale == 1, c.presses == 0) << "the game starts unless a page is showing";
    for (int i = 0; i < c.presses; ++i) {
      EXPECT_EQ(Time::timeScale, 0) << "press " << i;
      Level()->OnFinishTutorial();
      Frame();
    }
    EXPECT_EQ(Time::timeScale, 1);
    // The list still holds the cues of the earlier cases, and the count of exactly one start cue
    // below must cover this stage only.
    cues.clear();
    ASSERT_GT(FramesUntil([&] { return Level()->HasStarted(); }, 400), 0) << "after the ready and start captions";
    EXPECT_EQ(CountCues("se_Start"), 1);
    EXPECT_FALSE(world.FindObjectOfType<TutorialPages>()->IsShowing());
  }
}

TEST_F(LevelTest, StageClearSavesProgressAndChoosesTheNextScene) {
  struct Case {
    int stage;
    int openedBefore;
    const char* next;
    int playStageAfter;
    int openedAfter;
    std::optional<int> checkpoint;
  };
  // Only "NextLevel" moves the play stage on: clearing 1 gives 2, while clearing 2 or 26 leaves it
  // as it was. The opened stage rises by one when the newest stage is cleared, so 26 becomes 27,
  // but replaying stage 0 with 5 opened leaves 5.
  const Case cases[] = {
      {1, 1, "NextLevel", 2, 2, std::nullopt},
      {2, 2, "StageSelect", 2, 3, 3},  // a checkpoint stage, third of its world
      {0, 5, "NextLevel", 1, 5, std::nullopt},  // replaying a cleared stage opens nothing
      {26, 26, "Ending", 26, 27, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stage));
    Load("stage", c.stage);
    Quiet();
    // A death before the clear would block it, so the runner must survive until the score counts.
    Game()->_isPlayerInvincible = true;
    Game()->SetOpenedStageIdx(c.openedBefore);
    // The checkpoint stage saves 3, which would otherwise still be there in the next case, where
    // none is expected.
    Game()->Save().DeleteContinueStageIdx();
    // Two cases log the same "NextLevel" line, so the wait for exactly one match needs an empty
    // log.
    logs.clear();
    Score().AddScore(1e7f, 1, false);
    const std::string line = std::string("Stage clear: ") + c.next;
    ASSERT_GT(FramesUntil([&] { return CountLogs(line) == 1; }, 1500), 0);
    EXPECT_EQ(Game()->_playStageIdx, c.playStageAfter);
    EXPECT_EQ(Game()->OpenedStageIdx(), c.openedAfter);
    EXPECT_EQ(Game()->Save().ContinueStageIdx(), c.checkpoint);
    EXPECT_EQ(Time::timeScale, 1);
    // The line is logged before the scene has changed; one more frame completes the load.
    Frame();
    if (std::string(c.next) != "StageSelect") {
      EXPECT_EQ(world.ActiveSceneName(), c.next);
    }
  }
}

// The viruses spin for two seconds, then shrink away (0.01 a frame) before the banner; a field with
// nothing to spin or shrink shows the banner at once.
TEST_F(LevelTest, StageClearBannerFollowsOnceTheFieldHasNothingLeftToShow) {
  for (const bool withVirus : {false, true}) {
    SCOPED_TRACE(withVirus ? "a virus on the field" : "an empty field");
    Load("stage", 1);
    Quiet();
    Game()->_isPlayerInvincible = true;
    if (withVirus) {
      IPathEnemy* red = Factory()->GetEnemy(SUniqueGameController::Enemy::Red);
      ASSERT_NE(red, nullptr);
      red->SetLaunchVelocity({0, 0, 0});  // it stays in the middle of the field
      red->LaunchFromPath();
      // The virus needs time to grow to full size. The shrink below is worked out from a scale of
      // 1: at 0.01 a frame it takes 100 frames.
      Frames(40);
      ASSERT_FLOAT_EQ(red->Placement().LocalScale().x, 1);
    }
    Score().AddScore(1e7f, 1, false);
    // Play freezing marks the start of the clear sequence, so the frames to the banner are counted
    // from here.
    ASSERT_GT(FramesUntil([&] { return Time::timeScale == 0; }, 900), 0);
    const SceneObject* banner = world.FindObjectOfType<GameOverMessageUI>()->_stageClearUI;
    const int frames = FramesUntil([&] { return banner->ActiveInHierarchy(); }, 600);
    if (withVirus) {
      EXPECT_GE(frames, 120 + 100) << "two seconds of spin, then the shrink to nothing";
      EXPECT_LE(frames, 120 + 100 + 3);
    } else {
      EXPECT_GT(frames, 0);
      EXPECT_LE(frames, 3);
    }
  }
}

TEST_F(LevelTest, StageClearWaitsForTheFlushAndNeverFollowsADeath) {
  Load("stage", 2);
  Quiet();
  // The sweep is held on: its water never runs out here.
  world.FindObjectOfType<FlushWater>()->Object().SetActive(false);
  Game()->_isFlushing = true;
  Score().AddScore(1e7f, 1, false);
  // The clear counts as started while the flush is still on; only the freeze and what follows it
  // wait for the flag to drop.
  ASSERT_GT(FramesUntil([&] { return Level()->HasGameClearStarted(); }, 900), 0);
  Frames(60);
  EXPECT_EQ(Time::timeScale, 1) << "play goes on while the water flows";
  Game()->_isFlushing = false;
  Frames(2);
  EXPECT_EQ(Time::timeScale, 0);
  Player()->_onDead();
  EXPECT_FALSE(Level()->HasGameOverStarted()) << "a death after the clear has begun is ignored";

  // A fresh load resets both sequences, so the opposite order can be tried: death first, then the
  // winning score.
  Load("stage", 2);
  Quiet();
  Player()->_onDead();
  Score().AddScore(1e7f, 1, false);
  Frames(240);
  EXPECT_FALSE(Level()->HasGameClearStarted());
}

TEST_F(LevelTest, PlayerBurstReachesTheContinueScreenAfterTwoSecondsOrASkippingTap) {
  struct Case {
    int tapAt;  // frames after the death; -1: no tap
    int shownFrom, shownBy;
  };
  // Two seconds are 120 frames, give or take a few. The tap at frame 30 comes too early and
  // changes nothing, while the one at frame 80 brings the screen up within two frames.
  for (const Case c : {Case{-1, 118, 123}, Case{30, 118, 123}, Case{80, 80, 82}}) {
    SCOPED_TRACE("tap at " + std::to_string(c.tapAt));
    Load("stage", 2);
    Quiet();
    const int deathsBefore = Game()->_continueCntr;
    PathPlayer* player = Player();
    player->_onDead();
    EXPECT_EQ(Game()->_continueCntr, deathsBefore + 1);
    EXPECT_FALSE(player->Object().ActiveSelf());
    int shownAt = -1;
    // If the screen never appears, shownAt stays -1 and fails the lower bound below. Frames count
    // from 1, so with tapAt at -1 neither the press nor the release at frame 0 is ever sent.
    for (int f = 1; f <= 200 && shownAt < 0; ++f) {
      if (f == c.tapAt) TouchFrame(true, 540);
      else if (f == c.tapAt + 1) TouchFrame(false, 540);
      else Frame();
      if (ContinueShown()) shownAt = f;
    }
    EXPECT_GE(shownAt, c.shownFrom);
    EXPECT_LE(shownAt, c.shownBy);
    EXPECT_EQ(Time::timeScale, 0) << "the continue screen holds play";
  }
}

// The runner is gone after a bullet death; the play field's probe fields stay, in both modes.
TEST_F(LevelTest, ProbeKeepsThePlayFieldAfterTheRunnerBursts) {
  for (const char* mode : {"stage", "challenge"}) {
    SCOPED_TRACE(mode);
    Load(mode, 2);
    Quiet();
    Player()->Dead();
    nlohmann::ordered_json probe = nlohmann::ordered_json::object();
    for (int f = 0; f < 130; ++f) {
      Frame();
      // A new object each frame keeps a field written earlier from hiding one that is no longer
      // filled in.
      probe = nlohmann::ordered_json::object();
      TestLevelScene::FillProbe(probe);
      ASSERT_TRUE(probe.contains("_hasGameOverStarted")) << "frame " << f << ": " << probe.dump();
      EXPECT_TRUE(probe["_hasGameOverStarted"].get<bool>());
      EXPECT_EQ(probe["mode"], mode);
      EXPECT_TRUE(probe.contains("walls"));
      EXPECT_FALSE(probe.contains("isDead")) << "the runner is off the field";
    }
    // Stage mode reaches the continue screen, challenge mode the score's submission.
    EXPECT_TRUE(std::string(mode) == "stage" ? probe.value("continueShown", false)
                                             : probe.value("challengeScoreProcessState", "") == "ConnectingServer")
        << probe.dump();
  }
}

TEST_F(LevelTest, WallDeathRunsTheBombChainAndTheStormThenTheBanner) {
  Load("stage", 2);
  Quiet();
  Game()->_isPlayerInvincible = false;
  std::vector<OuterWallCell*> cells = Walls()->AllWalls();
  // The first wall runs out after about 18 frames and ends the run. The other has 100 s left, so
  // its bomb is still waiting when the chain starts.
  cells[0]->StartDecay(0.3f);
  cells[10]->StartDecay(100);
  ASSERT_GT(FramesUntil([&] { return Level()->HasGameOverStarted(); }, 120), 0);
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_EQ(CountCues("se_AlartFinish"), 1);
  Frames(121);
  EXPECT_TRUE(cells[10]->GetBomb()->Object().ActiveInHierarchy()) << "the other bombs wait for the dead one";
  const int untilShown = FramesUntil([&] { return ContinueShown(); }, 600);
  // 2 s of shaking went by; then 0.4 + 0.4 s of bombs, 2 s of storm and the banner.
  EXPECT_GE(untilShown, 4 * 60);
  // Bombs and storm take 2.8 s of this window, which leaves roughly 1.2 to 2.4 s for the banner.
  EXPECT_LE(untilShown, 5 * 60 + 10);
  EXPECT_GE(CountCues("se_Explosion"), 16) << "bursts of up to eight large explosions";
  EXPECT_EQ(CountCues("msc_GameOver"), 1);
}

TEST_F(LevelTest, ContinueSpendsOneInStageModeAndNothingInChallengeMode) {
  struct Case {
    const char* mode;
    int continues;
    bool canContinue;
    int continuesAfter;
  };
  // No advert is ready, so a challenge retry does not wait for one (a chance draw of the run's seed).
  test::ImmediateAdverts noAdverts;
  AdvertService::SetInstance(&noAdverts);
  // The service lives on this test's stack, so the global pointer must be cleared before it goes.
  // A destructor does that even when an assertion returns early, and being declared later it runs
  // first.
  struct RestoreAdverts {
    ~RestoreAdverts() { AdvertService::SetInstance(nullptr); }
  } restoreAdverts;
  for (const Case c : {Case{"stage", 2, true, 1}, Case{"stage", 0, false, 0}, Case{"challenge", 0, true, 0}}) {
    SCOPED_TRACE(std::string(c.mode) + " with " + std::to_string(c.continues));
    Load(c.mode, 2);
    Quiet();
    Game()->_currentContinue = c.continues;
    if (std::string(c.mode) == "challenge") {
      // The challenge result has its own tests; here the continue screen follows straight on.
      Level()->challengeResult = nullptr;
    }
    Player()->_onDead();
    ASSERT_GT(FramesUntil([&] { return ContinueShown(); }, 200), 0);
    Frames(30);  // the panel slides in
    EXPECT_EQ(Continue()->_restart->interactable, c.canContinue);
    EXPECT_TRUE(Continue()->_returnToTitle->interactable);
    if (!c.canContinue) continue;
    Continue()->_restart->Press();
    Continue()->_restart->Press();  // a second press while the first is handled is ignored
    // The ended level keeps its game-over flag, so seeing it false means a newly loaded level has
    // taken its place.
    ASSERT_GT(FramesUntil([&] { return !Level()->HasGameOverStarted(); }, 300), 0) << "the play scene reloads";
    // Starting from 2, a second press that also counted would leave 0 instead of 1.
    EXPECT_EQ(Game()->_currentContinue, c.continuesAfter);
    Frame();
    EXPECT_EQ(Time::timeScale, 0) << "the new run starts frozen behind its fade";
  }
}

TEST_F(LevelTest, AdvertRewardAddsHalfTheMaximumOneEveryThirdOfASecond) {
  test::ImmediateAdverts adverts;
  adverts.ready = true;
  AdvertService::SetInstance(&adverts);
  Load("stage", 2);
  Quiet();
  Game()->_currentContinue = 0;
  Game()->_currentSaveData->_maxContinue = 5;
  Continue()->_adsProbabiliry = 100;
  Player()->_onDead();
  ASSERT_GT(FramesUntil([&] { return ContinueShown(); }, 200), 0);
  LuckyAdsUI& offer = *Continue()->_luckyAdsUI;
  EXPECT_TRUE(offer.IsShown()) << "no continue left, the offer not yet taken";
  EXPECT_EQ(offer.ShownMsg(), LuckyAdsUI::Msg::GetRetryNums);
  EXPECT_EQ(CountCues("jgl_LuckyBonus"), 1);
  Frames(30);
  EXPECT_FALSE(Continue()->_restart->interactable);
  // This advert service calls back inside Show, so the first continue is already added when Press
  // returns and needs no frame.
  offer._button->Press();  // watched to the end at once
  EXPECT_FALSE(offer.IsShown());
  EXPECT_EQ(Game()->_currentContinue, 1);
  EXPECT_EQ(Continue()->_playerContinueUI->ShownNum(), 1);
  // Half of 5 is rounded down to 2: one came at once, the second comes within these 19 frames, and
  // the 30 after them must add no third.
  Frames(19);
  EXPECT_EQ(Game()->_currentContinue, 2);
  Frames(30);
  EXPECT_EQ(Game()->_currentContinue, 2);
  EXPECT_EQ(Continue()->_playerContinueUI->ShownNum(), 2);
  EXPECT_TRUE(Continue()->_restart->interactable);
  EXPECT_TRUE(Game()->_hasSeenRetryLuckyAds);
  EXPECT_EQ(CountCues("se_LifeUp"), 2);
  AdvertService::SetInstance(nullptr);
}

TEST_F(LevelTest, LosingFocusOrGoingToTheBackgroundDuringPlayOpensThePauseMenu) {
  // The menu is looked up at each call because no scene is loaded yet when this is defined.
  const auto menu = [this] { return world.FindObjectOfType<SettingMenuUI>(); };
  Load("stage", 2, 1, false);
  world.BroadcastFocus(false);
  EXPECT_FALSE(menu()->IsShown()) << "nothing to pause behind the opening fade";
  // Five seconds cover the fade and the ready and start captions.
  Frames(300);
  ASSERT_TRUE(Level()->HasStarted());
  world.BroadcastFocus(false);
  EXPECT_TRUE(menu()->IsShown());
  EXPECT_EQ(Time::timeScale, 0);
  world.BroadcastFocus(true);
  EXPECT_TRUE(menu()->IsShown()) << "the player comes back to a paused game";
  menu()->ResumeGame();
  EXPECT_EQ(Time::timeScale, 1);
  world.BroadcastPause(true);
  EXPECT_TRUE(menu()->IsShown());
  world.BroadcastPause(false);
  menu()->ResumeGame();
  EXPECT_EQ(Time::timeScale, 1);

  Quiet();
  Player()->_onDead();
  Frame();
  world.BroadcastFocus(false);
  EXPECT_FALSE(menu()->IsShown()) << "the end sequences are not paused";
}

TEST_F(LevelTest, ChallengeCycleAdvancesOnceItsTimeIsExceededWithTheBell) {
  Load("challenge");
  Game()->_isPlayerInvincible = true;
  const float rowTime = Game()->ToChallengeModeData(0)->Time;
  // Stops less than two frames short of the limit, so the cycle can be seen unchanged just before
  // it advances.
  ASSERT_GT(FramesUntil([&] { return Level()->CycleTimer() > rowTime - 0.03f; }, 3000), 0);
  EXPECT_EQ(Game()->_challengeCycle, 0);
  EXPECT_GT(Game()->_challengeParamRate, 1.f) << "the rate is not clamped where it is stored";
  ASSERT_GT(FramesUntil([&] { return Game()->_challengeCycle == 1; }, 10), 0);
  EXPECT_EQ(CountCues("se_bell"), 1);
  // The timer restarts from exactly zero; the time by which the limit was passed is not carried
  // into the next cycle.
  EXPECT_EQ(Level()->CycleTimer(), 0);
  EXPECT_EQ(Game()->_enemyParam._enemyAppearanceNums, Game()->ToChallengeModeData(1)->EnemyNumsInOneGroup);
  Frame();
  EXPECT_EQ(Game()->_challengeCycle, 1) << "one cycle per frame";
}

}  // namespace
}  // namespace rw
