// The wall ring: placement along the paths, the decay timeline with frames crossing its
// boundaries, cleaning and its fling-off, queued decay, the flush hold, and the bombs' orders.
#include <cmath>

#include "PlayFieldTestWorld.h"
#include "game/enemies/FlushWater.h"
#include "game/world/Bomb.h"

namespace rw {
namespace {

using State = OuterWallCell::State;

TEST_F(PlayFieldTest, CellsStandOnEveryPathAtThirdsAndASecondInitMakesNone) {
  Load("stage");
  const auto& walls = Walls()->AllWalls();
  ASSERT_EQ(walls.size(), Walls()->_path.size() * 3);
  const auto& nodes = Walls()->_path[0].Nodes();
  for (int j = 0; j < 3; ++j) {
    const Vec3 expected = PathPoint(nodes, static_cast<float>(j) / 3.f);
    EXPECT_NEAR(walls[j]->GetTransform().Position().x, expected.x, 1e-4f) << j;
    EXPECT_NEAR(walls[j]->GetTransform().Position().y, expected.y, 1e-4f) << j;
  }
  const OuterWallCell* first = walls.front();
  const size_t objects = world.ObjectCount();
  Walls()->Init();
  EXPECT_EQ(Walls()->AllWalls().size(), walls.size());
  EXPECT_EQ(Walls()->AllWalls().front(), first);
  EXPECT_EQ(world.ObjectCount(), objects);
}

// T = 10 s, warning at 0.5, danger at 0.8, frames of 0.35 s: every boundary falls inside a frame.
TEST_F(PlayFieldTest, DecayTimelineClampsEachStageAtItsBoundary) {
  Load("stage");
  Quiet();
  Game()->_isPlayerInvincible = false;
  OuterWallCell* cell = Walls()->AllWalls()[20];
  cell->_warningTimeRate = 0.5f;
  cell->_dangerTimeRate = 0.8f;
  cell->StartDecay(10);
  Time::timeScale = 21;  // 0.35 s per frame
  struct Step {
    int frame;
    State state;
    float timer;  // < 0: not checked
  };
  const Step steps[] = {
      {14, State::Decaying, -1},        {15, State::Decaying_Warning, 5.f}, {23, State::Decaying_Warning, -1},
      {24, State::Decaying_Danger, 8.f}, {29, State::Decaying_Danger, -1},   {30, State::Dead, 10.f},
  };
  int done = 0;
  for (const Step& s : steps) {
    Frames(s.frame - done);
    done = s.frame;
    EXPECT_EQ(cell->GetState(), s.state) << "frame " << s.frame;
    if (s.timer >= 0) {
      EXPECT_FLOAT_EQ(cell->DecayingTimer(), s.timer) << "frame " << s.frame;
    }
  }
  EXPECT_FALSE(Player()->IsDead());
  Frame();
  EXPECT_TRUE(Player()->IsDead());
  EXPECT_FALSE(cell->Clean());
  EXPECT_EQ(cell->GetState(), State::Dead);
}

TEST_F(PlayFieldTest, StartDecayOnADecayingCellKeepsItsTimerAndDuringFlingOffWaitsForIt) {
  Load("stage");
  Quiet();
  OuterWallCell* cell = Walls()->AllWalls()[5];
  EXPECT_FALSE(cell->Clean());  // healthy: nothing to clean
  cell->StartDecay(10);
  Frames(30);
  const float timer = cell->DecayingTimer();
  cell->StartDecay(3);
  EXPECT_FLOAT_EQ(cell->DecayingTimer(), timer);
  ASSERT_TRUE(cell->Clean());
  EXPECT_EQ(cell->GetState(), State::IsAbsorbed);
  EXPECT_FALSE(cell->Clean());
  cell->StartDecay(4);  // queued until the mark has flown off
  Frames(59);
  EXPECT_EQ(cell->GetState(), State::IsAbsorbed);
  Frames(5);
  EXPECT_EQ(cell->GetState(), State::Decaying);
  EXPECT_LT(cell->DecayingTimer(), 0.1f) << "the queued decay starts afresh";
}

TEST_F(PlayFieldTest, FlushHoldsDecayButADangerBombKeepsShaking) {
  Load("stage");
  Quiet();
  OuterWallCell* cell = Walls()->AllWalls()[8];
  world.FindObjectOfType<FlushWater>()->Object().SetActive(false);  // the hold alone, no sweep
  cell->StartDecay(2);
  Frames(100);  // 1.67 s: danger
  ASSERT_EQ(cell->GetState(), State::Decaying_Danger);
  const float timer = cell->DecayingTimer();
  Game()->_isFlushing = true;
  Frames(120);
  EXPECT_FLOAT_EQ(cell->DecayingTimer(), timer);
  EXPECT_EQ(cell->GetState(), State::Decaying_Danger);
  Game()->_isFlushing = false;
  Frames(30);
  EXPECT_EQ(cell->GetState(), State::Dead);
}

TEST_F(PlayFieldTest, BombsHandOutSortingOrdersBackToFrontAndWrapBelowMinus999) {
  Load("stage");
  Quiet();
  Bomb::ResetSpriteOrder();
  const auto& walls = Walls()->AllWalls();
  walls[0]->StartDecay(5);
  walls[1]->StartDecay(5);
  struct Orders {
    int fire, body, lead;
  };
  const Orders expected[] = {{-10, -11, -12}, {-13, -14, -15}};
  for (int i = 0; i < 2; ++i) {
    const Bomb* b = walls[i]->GetBomb();
    EXPECT_EQ(b->FireOrder(), expected[i].fire) << i;
    EXPECT_EQ(b->BodyOrder(), expected[i].body) << i;
    EXPECT_EQ(b->LeadOrder(), expected[i].lead) << i;
  }
  Bomb* b = walls[2]->GetBomb();
  // -16 down by 3s: the 328th arming leaves -1000, below -999, so the counter restarts.
  for (int i = 0; i < 327; ++i) b->InitToStartDecay(5);
  EXPECT_EQ(Bomb::HighestSpriteOrder(), -16 - 3 * 327);
  b->InitToStartDecay(5);
  EXPECT_EQ(Bomb::HighestSpriteOrder(), Bomb::kMaxSpriteOrder);
}

TEST_F(PlayFieldTest, BombBodyGrowthIsCappedOnEveryAxis) {
  Load("stage");
  Quiet();
  OuterWallCell* cell = Walls()->AllWalls()[3];
  Bomb* bomb = cell->GetBomb();
  bomb->_sinMotionScale = 1;  // no pulse: the growth alone
  bomb->_scaleBaseMax = 2;
  cell->StartDecay(100);
  for (int i = 0; i < 100; ++i) bomb->UpdateAnimation(1, 1);
  const Vec3 s = bomb->BodyScale();
  EXPECT_FLOAT_EQ(s.x, 2);
  EXPECT_FLOAT_EQ(s.y, 2);
  EXPECT_FLOAT_EQ(s.z, 2);
}

}  // namespace
}  // namespace rw

namespace rw {
namespace {

// A mark flung off the ring can fly where the resting water lies: the water must leave it alone.
TEST_F(PlayFieldTest, RestingWaterTakesNothingThatFliesOverIt) {
  Load("stage");
  Quiet();
  FlushWater* water = world.FindObjectOfType<FlushWater>();
  OuterWallCell* cell = Walls()->AllWalls()[12];
  cell->StartDecay(10);
  cell->DecaySprite()->GetTransform().SetPosition(water->_splashSprite->Position());
  Frames(2);
  EXPECT_EQ(water->TargetCount(), 0u);
  EXPECT_EQ(cell->GetState(), OuterWallCell::State::Decaying);
}

}  // namespace
}  // namespace rw
