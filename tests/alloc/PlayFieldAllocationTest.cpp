// A busy stretch of challenge play allocates nothing once the level is set up: 3600 frames of
// reversing and dashing among viruses, a flush with its sweep, and a wall death with its bombs,
// every global allocation counted.
#include <gtest/gtest.h>


#include "AllocationCounter.h"
#include "HeadlessChallenge.h"
#include "support/TempFolder.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameSetup.h"
#include "game/controller/SUniqueGameController.h"
#include "game/enemies/NicotineCleaner.h"
#include "game/enemies/PathEnemyFactory.h"
#include "game/player/PathPlayer.h"
#include "game/world/Bomb.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/OuterWallCell.h"
#include "game/level/TestLevel.h"
#include "game/controller/CueSheet_0.h"

namespace rw {
namespace {

TEST(PlayFieldAllocationTest, ChallengePlayWithAFlushAndAWallDeathAllocatesNothing) {
  if (!test::AllocationCounter::Available()) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  const test::TempFolder save("playfield-alloc");
  test::LaunchHeadlessChallenge(save);
  Time::Reset();
  Random::Seed(4);
  World world;
  world.GetInput().SetScreenSize(1080, 1920);
  world.LoadSceneNow("TestLevel");
  world.Step();
  SUniqueGameController* game = SUniqueGameController::Instance();
  ASSERT_NE(game, nullptr);
  PathEnemyFactory* factory = world.FindObjectOfType<PathEnemyFactory>();
  PathPlayer* player = world.FindObjectOfType<PathPlayer>();
  // A busier pace than the first cycle, every kind.
  game->_challengeCycle = 5;
  factory->RenewalCycleNum(5);

  auto frame = [&](int i) {
    Input& in = world.GetInput();
    in.BeginFrame();
    // No tap once the ring is left to die: the game-over input wait stays in play's frames.
    if (i % 90 == 0 && i < 4200) in.OnFingerDown(1, (i / 90) % 2 ? 900.f : 150.f, 900);
    if (i % 90 == 3 && (i / 90) % 3 != 0) in.OnFingerUp(1, 500, 900);
    if (i % 90 == 40) in.OnFingerUp(1, 500, 900);  // some touches are holds: dashes
    in.EndFrame();
    world.Step();
  };
  auto flush = [&] {
    if (IPathEnemy* item = factory->GetEnemy(SUniqueGameController::Enemy::Item_Flush)) {
      item->Placement().SetPosition(player->GetTransform().Position());
      player->Cleaner()->OnClean(item);
    }
  };
  // Warm-up: one of everything happens once (pools, sequences, tweens, the first flush, every
  // bomb going off at once as at a wall death: the coroutine pool grows to that many frames).
  auto* walls = world.FindObjectOfType<EntityPlacerBelongPath>();
  int i = 0;
  for (; i < 900; ++i) {
    if (i == 300) flush();
    if (i == 600) {
      for (OuterWallCell* cell : walls->AllWalls()) {
        cell->StartDecay(100);
        cell->GetBomb()->Explode(true);
      }
      // The explosion storm's delayed sounds and effects come from the same sequence pool.
      TestLevel* level = world.FindObjectOfType<TestLevel>();
      for (int k = 0; k < 64; ++k) level->StartSequence(level->PlaySE(0.5f, CueSheet_0::SE_EXPLOSION));
    }
    if (i == 700) {
      walls->Reflesh();
      walls->Init();
    }
    frame(i);
  }
  // Play runs on through the counted stretch until the ring is left to die.
  game->_isPlayerInvincible = true;
  test::AllocationCounter::Start();
  for (; i < 900 + 3600; ++i) {
    if (i == 2000) flush();
    if (i == 4200) {
      game->_isPlayerInvincible = false;
      player->Cleaner()->Object().SetActive(false);
      for (OuterWallCell* cell : walls->AllWalls()) cell->StartDecay(1.5f);
    }
    frame(i);
  }
  const long allocations = test::AllocationCounter::Stop();
  EXPECT_TRUE(player->IsDead()) << "the wall death happened in the counted stretch";
  EXPECT_EQ(allocations, 0) << "first at frame " << test::AllocationCounter::FirstFrame();
  Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace rw
