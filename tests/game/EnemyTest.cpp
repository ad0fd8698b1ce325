// The enemy factory and its members: emission timing, pool exhaustion, the stage's pre-drawn
// sequence, the red split, the yellow fan, the blue quick pace, the flush hold, and the cleaner.
#include <cmath>

#include "PlayFieldTestWorld.h"
#include "game/enemies/FlushWater.h"
#include "game/enemies/PathEnemyBlue.h"
#include "game/enemies/PathEnemyBullet.h"
#include "game/enemies/PathEnemyRed.h"
#include "game/enemies/PathEnemyYellow.h"

namespace rw {
namespace {

using Enemy = SUniqueGameController::Enemy;

TEST_F(PlayFieldTest, EmissionWaitsThePauseThenOneIntervalAndALongFrameEmitsSeveral) {
  Load("stage");
  PathEnemyFactory* f = Factory();
  auto& p = Game()->_enemyParam;
  p._baseCreateSecond = 0.5f;
  p._pathSpeed = 4;  // interval = 0.5 s
  p._maxWaitCreateTime = 1;
  p._enemyAppearanceNums = 2;
  // The parameters are written first; the stop and start then make the factory begin a new pause
  // with them.
  f->Refleash();
  f->StopGenerate();
  f->StartGenerate();
  EXPECT_FLOAT_EQ(f->GetBaseCreateSecond(), 0.5f);
  // At 1/60 s a frame, 61 frames just pass the 1 s pause. The end of the pause emits nothing by
  // itself: the first enemy comes one full interval later, within the next 31 frames (about 0.52
  // s).
  Frames(61);  // the pause runs out after 1 s
  EXPECT_EQ(f->GetState(), PathEnemyFactory::State::GenerateEnemy);
  EXPECT_EQ(f->GenerateNum(), 0);
  Frames(31);
  EXPECT_EQ(f->GenerateNum(), 1);
  // A 1.6 s frame covers three intervals: three emissions at once, past the group size of 2.
  Time::timeScale = 96;
  Frame();
  Time::timeScale = 1;
  // The count goes from 1 to 4. The group size is looked at after the frame's emissions, not
  // between them, so the third and fourth still come out before the factory returns to waiting.
  EXPECT_EQ(f->GenerateNum(), 4);
  EXPECT_EQ(f->GetState(), PathEnemyFactory::State::Wait);
}

TEST_F(PlayFieldTest, ExhaustedPoolLogsEnemyNotFoundOncePerSkippedEmission) {
  Load("stage");  // stage 0 emits red only
  PathEnemyFactory* f = Factory();
  f->StopGenerate();
  // Taking every reserved red empties the pool, so the next request gets null.
  for (int i = 0; i < f->_reservedEnemyNums; ++i) ASSERT_NE(f->GetEnemy(Enemy::Red), nullptr);
  EXPECT_EQ(f->GetEnemy(Enemy::Red), nullptr);
  auto& p = Game()->_enemyParam;
  p._baseCreateSecond = 0.15f;
  p._pathSpeed = 4;
  p._enemyAppearanceNums = 100;
  p._maxWaitCreateTime = 0;
  f->_notPlay = false;
  f->StartGenerate();
  // Cleared here so that the count below holds just the messages from the three frames.
  logs.clear();
  const int before = f->GenerateNum();
  Time::timeScale = 30;  // 0.5 s frames against 0.15 s intervals
  Frames(3);             // the pause ends, then 3 emissions (0.05 s left), then 3 more (0.1 s left)
  Time::timeScale = 1;
  EXPECT_EQ(CountLogs("Enemy not found."), 6);
  // A skipped emission leaves the count of generated enemies as it was.
  EXPECT_EQ(f->GenerateNum(), before);
}

TEST_F(PlayFieldTest, StageSequenceIsTheSameEveryRunAndRepeatsAfter300) {
  // The arrays are held by value, because the next Load replaces the world they were read from.
  struct Draw {
    std::array<Enemy, PathEnemyFactory::kRandomValueNum> kinds;
    std::array<bool, PathEnemyFactory::kRandomValueNum> left;
    std::array<float, PathEnemyFactory::kRandomValueNum> speed;
  };
  const auto draw = [&](uint32_t runSeed) {
    Load("stage", 1, runSeed);
    return Draw{Factory()->RandomEnemyTypes(), Factory()->RandomIsLeft(), Factory()->RandomSpeedCoefficients()};
  };
  // Different run seeds must give equal draws: the sequence belongs to the stage, not to the run.
  const Draw a = draw(11), b = draw(999);
  EXPECT_EQ(a.kinds, b.kinds);
  EXPECT_EQ(a.left, b.left);
  EXPECT_EQ(a.speed, b.speed);
  // Stage 1 has an item spacing: a flush item appears, as the 12th or 13th entry first.
  int firstItem = -1;
  for (int i = 0; i < PathEnemyFactory::kRandomValueNum && firstItem < 0; ++i)
    if (a.kinds[i] == Enemy::Item_Flush) firstItem = i;
  EXPECT_TRUE(firstItem == 11 || firstItem == 12) << firstItem;
  PathEnemyFactory* f = Factory();
  // The calls walk the pre-drawn array from its start, so nothing may have drawn from this factory
  // before. After the last entry the walk begins again at index 0.
  for (int i = 0; i < PathEnemyFactory::kRandomValueNum; ++i) EXPECT_EQ(f->RandomEnemyType(), a.kinds[i]) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(f->RandomEnemyType(), a.kinds[i]) << "after 300: " << i;
}

TEST_F(PlayFieldTest, RedVirusAtLevelTwoShrinksAwayThenSwimsAsThreeCopies120DegreesApart) {
  Load("stage");
  Quiet();
  auto* red = dynamic_cast<PathEnemyRed*>(Factory()->GetEnemy(Enemy::Red));
  ASSERT_NE(red, nullptr);
  // Starting at the origin makes the angle of a copy's later position equal to its heading.
  red->GetTransform().SetPosition({0, 0, 0});
  red->SetLevel(2);
  red->SetLaunchVelocity({1, 0, 0});
  red->LaunchFromPath();
  // 40 frames are about 0.67 s: 30 for the shrink, then some 10 of swimming, enough distance to
  // measure an angle.
  Frames(40);  // the half-second shrink and a little swimming
  EXPECT_EQ(Factory()->ActiveCount(Enemy::Red), 3);
  int found = 0;
  for (IPathEnemy* e : Factory()->AllEnemies()) {
    auto* r = dynamic_cast<PathEnemyRed*>(e);
    // AllEnemies also holds other kinds and resting pool members, which are passed over.
    if (!r || !r->Object().ActiveSelf()) continue;
    ++found;
    EXPECT_NEAR(r->GetTransform().LocalScale().x, 0.7f * r->DefaultScale().x, 1e-4f);
    const Vec3 pos = r->GetTransform().Position();
    const float deg = std::atan2(pos.y, pos.x) * kRad2Deg;
    // The angle is compared with the nearest multiple of 120. atan2 returns -180 to 180, so a
    // heading of 240 appears as -120 and still matches; one of 90 rounds to 120 and fails.
    const float nearest = std::round(deg / 120.f) * 120.f;
    EXPECT_NEAR(deg, nearest, 1.f) << "heading " << deg;
  }
  EXPECT_EQ(found, 3);
}

TEST_F(PlayFieldTest, RedVirusWashedDuringItsShrinkMakesNoCopies) {
  Load("stage");
  Quiet();
  auto* red = dynamic_cast<PathEnemyRed*>(Factory()->GetEnemy(Enemy::Red));
  ASSERT_NE(red, nullptr);
  red->SetLevel(2);
  red->SetLaunchVelocity({1, 0, 0});
  red->LaunchFromPath();
  // 10 frames are about 0.17 s, well inside the half-second shrink. The 40 frames after the wash
  // run past the moment the split would have come.
  Frames(10);
  red->OnHitFlushWater();
  red->Die();
  Frames(40);
  EXPECT_EQ(Factory()->ActiveCount(Enemy::Red), 0);
}

TEST_F(PlayFieldTest, BulletInfectsTheRunnerAndFliesOn) {
  Load("stage");
  Quiet();
  auto* yellow = dynamic_cast<PathEnemyYellow*>(Factory()->GetEnemy(Enemy::Yellow));
  ASSERT_NE(yellow, nullptr);
  yellow->Object().SetActive(false);  // its bullets fly on without it
  PathEnemyBullet* bullet = yellow->Bullets()[0];
  const Vec3 at = Player()->GetTransform().Position();
  // The bullet starts 0.2 to the left of the runner and flies right, so it meets the runner within
  // the three frames. The hit must not switch it off.
  bullet->Launch(at + Vec3{-0.2f, 0, 0}, {1, 0, 0});
  Frames(3);
  EXPECT_EQ(Player()->GetState(), PathPlayer::State::Infection);
  EXPECT_TRUE(bullet->Object().ActiveSelf());
}

TEST(PathEnemyYellowFan, AnglesForOneToEightBullets) {
  // Row n - 1 holds the angles for n bullets. From three on, a smaller group is aimed backwards,
  // around 180: five bullets are three in front 45 degrees apart and two behind at 180 - 30 and
  // 180 + 30.
  const std::vector<std::vector<float>> expected = {
      {0},
      {-30, 30},
      {-30, 30, 180},
      {-45, 0, 45, 180},
      {-45, 0, 45, 150, 210},
      {-54, -18, 18, 54, 150, 210},
      {-54, -18, 18, 54, 135, 180, 225},
      {-60, -30, 0, 30, 60, 135, 180, 225},
  };
  for (int n = 1; n <= 8; ++n)
    for (int i = 0; i < n; ++i) EXPECT_NEAR(PathEnemyYellow::FanAngle(i, n), expected[n - 1][i], 1e-4f) << n << " " << i;
}

TEST_F(PlayFieldTest, TwoBlueVirusesOnTheWallKeepQuickPaceUntilBothAreCaught) {
  Load("stage");
  Quiet();
  PathEnemyFactory* f = Factory();
  const float normal = f->GetBaseCreateSecond();
  PathEnemyBlue* blues[2];
  // The two are placed on opposite sides and launched outwards, by the sign of x, so each reaches
  // a wall on its own side within the 90 frames (1.5 s).
  const Vec3 targets[2] = {{-4.0f, 0.5f, 0}, {4.0f, -2.0f, 0}};
  for (int i = 0; i < 2; ++i) {
    blues[i] = dynamic_cast<PathEnemyBlue*>(f->GetEnemy(Enemy::Blue));
    ASSERT_NE(blues[i], nullptr);
    blues[i]->GetTransform().SetPosition(targets[i]);
    blues[i]->SetLaunchVelocity({targets[i].x > 0 ? 1.f : -1.f, 0, 0});
    blues[i]->LaunchFromPath();
  }
  Frames(90);
  ASSERT_EQ(blues[0]->GetState(), PathVirus::State::OnWall);
  ASSERT_EQ(blues[1]->GetState(), PathVirus::State::OnWall);
  EXPECT_EQ(f->_speedUpEnemyCntr, 2);
  // Two viruses on the wall divide the interval by the rate once, not twice; the counter just
  // decides whether the quick pace is on.
  EXPECT_NEAR(f->GetBaseCreateSecond(), normal / f->_quickPathSpeedRate, 1e-4f);
  EXPECT_TRUE(blues[0]->OnHitWithPlayer());
  // The first catch leaves one virus counted, so the pace stays quick. The normal interval returns
  // when the counter reaches 0.
  EXPECT_EQ(f->_speedUpEnemyCntr, 1);
  EXPECT_NEAR(f->GetBaseCreateSecond(), normal / f->_quickPathSpeedRate, 1e-4f);
  EXPECT_TRUE(blues[1]->OnHitWithPlayer());
  EXPECT_EQ(f->_speedUpEnemyCntr, 0);
  EXPECT_FLOAT_EQ(f->GetBaseCreateSecond(), normal);
}

TEST_F(PlayFieldTest, CleanerRefusesVirusesOnTheEntryPathAndScoresSwimmingOnes) {
  Load("stage");
  Quiet();
  Player()->Cleaner()->Object().SetActive(true);
  auto* red = dynamic_cast<PathEnemyRed*>(Factory()->GetEnemy(Enemy::Red));
  ASSERT_NE(red, nullptr);
  Player()->Cleaner()->OnClean(red);  // still on the entry path
  EXPECT_EQ(red->GetState(), PathVirus::State::OnEnterPath);
  // A refusal changes neither the state nor the score.
  EXPECT_EQ(Score().Score(), 0);
  red->SetState(PathVirus::State::Normal);
  Player()->Cleaner()->OnClean(red);
  EXPECT_EQ(red->GetState(), PathVirus::State::IsAbsorbed);
  // The score uses the factor for a combo of 1, so this clean is counted into the combo before it
  // is scored. The cast drops the fraction, as the shown score does.
  EXPECT_EQ(Score().Score(), static_cast<int>(Game()->GameDataExcelData().RedVirusScore * Game()->ToScore(1)));
  EXPECT_EQ(Score().Combo(), 1);
}

TEST_F(PlayFieldTest, FlushFreezesVirusesAndBulletsThenWashesThemAtTheFlushRate) {
  Load("stage");
  Quiet();
  PathEnemyFactory* f = Factory();
  auto* yellow = dynamic_cast<PathEnemyYellow*>(f->GetEnemy(Enemy::Yellow));
  ASSERT_NE(yellow, nullptr);
  yellow->GetTransform().SetPosition({2.5f, 0, 0});
  yellow->SetLaunchVelocity({0, 1, 0});
  // The bullet number is set before the launch, since the virus fires within the first frame after
  // it.
  yellow->SetShootBulletNums(5);
  yellow->LaunchFromPath();
  Frame();
  int flying = 0;
  // Bullets() includes ones that are not in flight, so the active ones are counted.
  for (const PathEnemyBullet* b : yellow->Bullets()) flying += b->Object().ActiveSelf();
  ASSERT_EQ(flying, 5);
  Game()->_isFlushing = true;
  const Vec3 held = yellow->GetTransform().Position();
  Frame();
  // The bound allows a little drift in the frame in which the flush takes hold.
  EXPECT_LT((yellow->GetTransform().Position() - held).Length(), 0.5f);
  const int comboBefore = Score().Combo();
  Frames(300);  // the sweep, its fade and the drain
  EXPECT_FALSE(Game()->_isFlushing);
  EXPECT_FALSE(yellow->Object().ActiveSelf());
  for (const PathEnemyBullet* b : yellow->Bullets()) EXPECT_FALSE(b->Object().ActiveSelf());
  const auto& data = Game()->GameDataExcelData();
  // The virus and its five bullets, at the wall score apiece, are summed and multiplied by the
  // flush rate and the factor for a combo of 0. The wash leaves the combo alone, and the raw score
  // is compared because it keeps the fraction.
  const float expected = data.FlushScoreRate * Game()->ToScore(0) * (data.YellowVirusScore + 5 * data.WallScore);
  EXPECT_NEAR(Score().RawScore(), expected, 1e-3f);
  EXPECT_EQ(Score().Combo(), comboBefore);
}

}  // namespace
}  // namespace rw
