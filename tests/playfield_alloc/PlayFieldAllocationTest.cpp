// A busy stretch of challenge play allocates nothing once the level is set up: 3600 frames of
// reversing and dashing among viruses, a flush with its sweep, and a wall death with its bombs,
// every global allocation counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

// The replacement operators pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameSetup.h"
#include "game/controller/SUniqueGameController.h"
#include "game/enemies/NicotineCleaner.h"
#include "game/enemies/PathEnemyFactory.h"
#include "game/player/PathPlayer.h"
#include "game/scenes/DirectPlayStarter.h"
#include "game/world/Bomb.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/OuterWallCell.h"

// Under AddressSanitizer the sanitizer owns the allocator: nothing is counted there.
#if defined(__SANITIZE_ADDRESS__)
#define RW_COUNT_ALLOCATIONS 0
#else
#define RW_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
std::atomic<long> g_firstFrame{-1};
}  // namespace

#if RW_COUNT_ALLOCATIONS
void* operator new(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) {
    if (g_allocations.fetch_add(1, std::memory_order_relaxed) == 0) g_firstFrame = rw::Time::frameCount;
    // PF_TRAP=1 stops at the first counted allocation, for a backtrace under a debugger.
    if (std::getenv("PF_TRAP")) __builtin_trap();
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace rw {
namespace {

TEST(PlayFieldAllocationTest, ChallengePlayWithAFlushAndAWallDeathAllocatesNothing) {
  if (!RW_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
  const auto dir = std::filesystem::temp_directory_path() / "ringwash-playfield-alloc";
  std::filesystem::create_directories(dir);
  GameSettings settings;
  settings.saveDir = dir.string();
  settings.mode = "challenge";
  settings.headless = true;
  GameSetup::Configure(settings);
  GameSetup::RegisterScenes();
  Log::SetStderrEnabled(false);
  Time::Reset();
  Random::Seed(4);
  World world;
  world.GetInput().SetScreenSize(1080, 1920);
  world.LoadSceneNow("TestLevel");
  world.Step();
  SUniqueGameController* game = SUniqueGameController::Instance();
  ASSERT_NE(game, nullptr);
  world.FindObjectOfType<DirectPlayStarter>()->_restartDelay = 1000;  // the death sequence never reloads here
  PathEnemyFactory* factory = world.FindObjectOfType<PathEnemyFactory>();
  PathPlayer* player = world.FindObjectOfType<PathPlayer>();
  // A busier pace than the first cycle, every kind.
  game->_challengeCycle = 5;
  factory->RenewalCycleNum(5);

  auto frame = [&](int i) {
    Input& in = world.GetInput();
    in.BeginFrame();
    if (i % 90 == 0) in.OnFingerDown(1, (i / 90) % 2 ? 900.f : 150.f, 900);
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
    if (i == 600)
      for (OuterWallCell* cell : walls->AllWalls()) {
        cell->StartDecay(100);
        cell->GetBomb()->Explode(true);
      }
    if (i == 700) {
      walls->Reflesh();
      walls->Init();
    }
    frame(i);
  }
  g_allocations = 0;
  g_counting = true;
  for (; i < 900 + 3600; ++i) {
    if (i == 2000) flush();
    if (i == 4200) {
      game->_isPlayerInvincible = false;
      player->Cleaner()->Object().SetActive(false);
      for (OuterWallCell* cell : walls->AllWalls()) cell->StartDecay(1.5f);
    }
    frame(i);
  }
  g_counting = false;
  EXPECT_TRUE(player->IsDead()) << "the wall death happened in the counted stretch";
  EXPECT_EQ(g_allocations.load(), 0) << "first at frame " << g_firstFrame.load();
  Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace rw
