// A logic-only play scene for tests: the real "TestLevel" builder, stepped frame by frame, with
// helpers to reach its parts, touch the screen and capture log lines.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameSetup.h"
#include "game/controller/SUniqueGameController.h"
#include "game/controller/SaveSystem.h"
#include "game/enemies/NicotineCleaner.h"
#include "game/enemies/PathEnemyFactory.h"
#include "game/player/PathPlayer.h"
#include "game/level/TestLevel.h"
#include "game/level/TutorialPages.h"
#include "game/scenes/TestLevelScene.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/OuterWallCell.h"

namespace rw {

// Sets a play option in the test save folder for one scope (set it before loading: play reads the
// options when it starts); the default comes back at the end.
class ScopedPlayOption {
 public:
  using Setter = bool (SaveSystem::*)(bool);
  ScopedPlayOption(Setter set, bool on, bool byDefault)
      : _save(LaunchSettings::SaveFolder()), _set(set), _default(byDefault) {
    (_save.*_set)(on);
  }
  ~ScopedPlayOption() { (_save.*_set)(_default); }
  ScopedPlayOption(const ScopedPlayOption&) = delete;
  ScopedPlayOption& operator=(const ScopedPlayOption&) = delete;

 private:
  SaveSystem _save;
  Setter _set;
  bool _default;
};

class PlayFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderrEnabled(false);
    Log::SetListener([this](Log::Level, std::string_view t) { logs.emplace_back(t); });
    GameSetup::RegisterScenes();
  }
  void TearDown() override {
    Log::SetListener({});
    Log::SetStderrEnabled(true);
  }

  // Loads the play scene in a mode and runs it through the opening fade and any tutorial page
  // until play has started.
  void Load(const char* mode, int stage = 0, uint32_t seed = 1, bool startPlay = true) {
    GameSettings s = LaunchSettings::Get();
    s.mode = mode;
    s.stage = stage;
    s.headless = true;
    LaunchSettings::Configure(s);
    Time::Reset();
    Random::Seed(seed);
    world.GetInput().SetScreenSize(1080, 1920);
    world.LoadSceneNow("TestLevel");
    Frame();
    if (!startPlay) return;
    for (int i = 0; i < 600 && !Level()->HasStarted(); ++i) {
      if (world.FindObjectOfType<TutorialPages>()->IsShowing()) Level()->OnFinishTutorial();
      Frame();
    }
    ASSERT_TRUE(Level()->HasStarted());
  }
  void Frame() {
    world.GetInput().BeginFrame();
    world.GetInput().EndFrame();
    world.Step();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A touch phase fed into the next frame (screen pixels, SDL's top-left origin).
  void TouchFrame(bool down, float x, float y = 960) {
    Input& in = world.GetInput();
    in.BeginFrame();
    if (down) in.OnFingerDown(1, x, y);
    else in.OnFingerUp(1, x, y);
    in.EndFrame();
    world.Step();
  }
  // Loads play running forward, or backward after a touch at reverseAt, then touches x once:
  // whether that touch reversed the run.
  bool TouchReverses(float x, bool startReversed, float reverseAt) {
    Load("stage");
    Quiet();
    if (startReversed) {
      TouchFrame(true, reverseAt);
      TouchFrame(false, reverseAt);
      Frames(2);
    }
    EXPECT_EQ(Player()->IsReverse(), startReversed);
    TouchFrame(true, x);
    const bool reversed = Player()->IsReverse() != startReversed;
    TouchFrame(false, x);
    return reversed;
  }
  // Stops emission and the catching body, so that a test drives the field alone.
  void Quiet() {
    Factory()->StopGenerate();
    Player()->Cleaner()->Object().SetActive(false);
  }
  int CountLogs(std::string_view text) const {
    int n = 0;
    for (const std::string& l : logs) n += l == text;
    return n;
  }

  SUniqueGameController* Game() { return SUniqueGameController::Instance(); }
  PathPlayer* Player() { return world.FindObjectOfType<PathPlayer>(); }
  PathEnemyFactory* Factory() { return world.FindObjectOfType<PathEnemyFactory>(); }
  EntityPlacerBelongPath* Walls() { return world.FindObjectOfType<EntityPlacerBelongPath>(); }
  TestLevel* Level() { return world.FindObjectOfType<TestLevel>(); }
  ScoreManager& Score() { return Level()->Score(); }

  World world;
  std::vector<std::string> logs;
};

}  // namespace rw
