// The play scene stepped in this process: the cleaner of a runner left to loop reaches every cell
// of the ring, the four corner cells included, so no struck cell is out of a player's reach.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "ScenarioRunner.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/GameSetup.h"
#include "game/level/TestLevel.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/OuterWallCell.h"

namespace rw::test {
namespace {

TEST(CornerCellRunTest, ALoopingRunnerCleansEveryCellOfTheRingCornersIncluded) {
  const std::string dir = TempDir("corner-cells");
  GameSettings settings;
  settings.saveDir = dir;
  settings.headless = true;
  settings.mode = "challenge";
  LaunchSettings::Configure(settings);
  ASSERT_TRUE(LaunchSettings::LoadTables());
  GameSetup::RegisterScenes();
  Time::Reset();
  Random::Seed(1);
  {
    World world;
    world.GetInput().SetScreenSize(1080, 1920);
    world.LoadSceneNow("TestLevel");
    TestLevel* level = world.FindObjectOfType<TestLevel>();
    EntityPlacerBelongPath* walls = world.FindObjectOfType<EntityPlacerBelongPath>();
    ASSERT_TRUE(level && walls);
    for (int f = 0; f < 600 && !level->HasStarted(); ++f) world.Step();
    ASSERT_TRUE(level->HasStarted());

    // Every cell starts a slow decay at once; one loop later (about 6.7 s) each has been cleaned.
    const std::vector<OuterWallCell*>& cells = walls->AllWalls();
    std::vector<bool> cleaned(cells.size(), false);
    for (OuterWallCell* cell : cells) cell->StartDecay(60);
    for (int f = 0; f < 8 * 60; ++f) {
      world.Step();
      for (size_t i = 0; i < cells.size(); ++i)
        cleaned[i] = cleaned[i] || cells[i]->GetState() == OuterWallCell::State::IsAbsorbed;
    }
    int corners = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
      const Vec3 p = cells[i]->SpritePos();
      const bool corner = std::fabs(std::fabs(p.x) - 4.8f) < 0.01f && (std::fabs(p.y - 5.8f) < 0.01f || std::fabs(p.y + 7) < 0.01f);
      corners += corner;
      EXPECT_TRUE(cleaned[i]) << "cell " << i << " at " << p.x << ", " << p.y << (corner ? " (a corner)" : "");
    }
    EXPECT_EQ(corners, 4);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rw::test
