// The play scene loaded again while the enemy factory and the wall, which survive scene loads, are
// in use: the factory and its pools are kept, the enemies in flight are parked, and what they and
// the wall do next lands on the new scene's runner; between runs nothing holds the old one.
#include <algorithm>
#include <string>

#include "PlayFieldTestWorld.h"
#include "engine/Handle.h"

namespace rw {
namespace {

class PlaySceneReloadTest : public PlayFieldTest {
 protected:
  int LiveEnemies(const PathEnemyFactory& factory) {
    return static_cast<int>(std::count_if(factory.AllEnemies().begin(), factory.AllEnemies().end(),
                                          [](IPathEnemy* e) { return e->SceneObject().ActiveSelf(); }));
  }
  bool AnyWallStruck() {
    const auto& walls = Walls()->AllWalls();
    return std::any_of(walls.begin(), walls.end(),
                       [](OuterWallCell* c) { return c->GetState() != OuterWallCell::State::Normal; });
  }
};

TEST_F(PlaySceneReloadTest, ReloadingWithLivePoolsKeepsThePoolsAndPlaysOnInTheNewScene) {
  for (const char* mode : {"stage", "challenge"}) {
    SCOPED_TRACE(mode);
    Load(mode, 2);
    PathEnemyFactory* factory = Factory();
    ASSERT_NE(factory, nullptr);
    const size_t pool = factory->AllEnemies().size();
    for (int i = 0; i < 1800 && LiveEnemies(*factory) == 0; ++i) Frame();
    ASSERT_GT(LiveEnemies(*factory), 0) << "enemies in play before the reload";

    // The new runner may take the old one's memory: only a handle tells them apart.
    const Handle<PathPlayer> oldPlayer = Player();
    Load(mode, 2);
    EXPECT_EQ(Factory(), factory) << "the factory survives the load";
    EXPECT_EQ(factory->AllEnemies().size(), pool) << "its pools are kept, not built again";
    EXPECT_FALSE(oldPlayer) << "a handle to the old scene's runner resolves to nothing";
    ASSERT_NE(Player(), nullptr);

    logs.clear();
    EXPECT_FALSE(AnyWallStruck()) << "the new wall starts whole";
    for (int i = 0; i < 3600 && !AnyWallStruck(); ++i) Frame();
    EXPECT_TRUE(AnyWallStruck()) << "an enemy of the kept pool strikes the new wall";
    EXPECT_TRUE(std::none_of(logs.begin(), logs.end(), [](const std::string& l) {
      return l.find("not found") != std::string::npos;
    })) << "every enemy finds the new scene's runner and wall";
  }
}

// Between two runs the wall survives without a runner: its cells let go of the old one's cue player,
// and the next run hands them the new one's.
TEST_F(PlaySceneReloadTest, TheSurvivingWallLetsGoOfTheRunnerBetweenRuns) {
  Load("stage", 2);
  EntityPlacerBelongPath* walls = Walls();
  ASSERT_NE(walls, nullptr);
  ASSERT_FALSE(walls->AllWalls().empty());
  OuterWallCell& cell = *walls->AllWalls().front();
  EXPECT_EQ(cell.GetCuePlayer(), &Player()->GetCuePlayer());

  world.LoadSceneNow("NextLevel");
  Frame();
  ASSERT_EQ(Walls(), walls) << "the wall survives the load";
  EXPECT_EQ(Player(), nullptr);
  EXPECT_EQ(cell.GetCuePlayer(), nullptr) << "no cue player of a runner that is gone";

  Load("stage", 2);
  EXPECT_EQ(cell.GetCuePlayer(), &Player()->GetCuePlayer());
}

}  // namespace
}  // namespace rw
