// Presentation: the dash after-image keeps only the signs of its scale, the camera shakes once per
// flush start and rests where it began (and not at all with screen shake off), and the stage
// background breathes from its first frame.
#include "PlayFieldTestWorld.h"
#include "game/effects/GameCamera.h"
#include "game/effects/StageBG.h"
#include "game/enemies/FlushWater.h"
#include "game/player/PlayerDash.h"
#include "render/Camera2D.h"

namespace rw {
namespace {

TEST_F(PlayFieldTest, DashAfterImageTakesOnlyTheSignsOfTheGivenScale) {
  Load("stage");
  Quiet();
  PlayerDash* dash = Player()->Object().GetComponentInChildren<PlayerDash>(true);
  ASSERT_NE(dash, nullptr);
  const Vec3 org = dash->GetTransform().LocalScale();
  dash->PlayAnim({1, 2, 0}, 30, {-3, 1, 1});
  EXPECT_FLOAT_EQ(dash->GetTransform().LocalScale().x, -org.x);
  EXPECT_FLOAT_EQ(dash->GetTransform().LocalScale().y, org.y);
  Frames(2);  // stays where it was put while the runner moves on
  EXPECT_NEAR(dash->GetTransform().Position().x, 1, 1e-4f);
  EXPECT_NEAR(dash->GetTransform().Position().y, 2, 1e-4f);
}

TEST_F(PlayFieldTest, CameraShakesOncePerFlushStartThenRestsAtItsStart) {
  Load("stage");
  Quiet();
  world.FindObjectOfType<FlushWater>()->Object().SetActive(false);
  GameCamera* camera = world.FindObjectOfType<GameCamera>();
  Camera2D view;
  camera->camera = &view;
  Game()->_isFlushing = true;
  Frame();
  EXPECT_TRUE(camera->IsShaking());
  const int shakeFrames = static_cast<int>(camera->_shakeDuration * 60) + 2;
  Frames(shakeFrames);
  EXPECT_FALSE(camera->IsShaking());
  EXPECT_NEAR(camera->Offset().y, 0, 1e-4f) << "the last shake frame has no strength left";
  Frames(30);
  EXPECT_FALSE(camera->IsShaking()) << "one shake per flush start";
  Game()->_isFlushing = false;
  Frame();
  EXPECT_EQ(view.ShakeOffset().y, 0);
}

TEST_F(PlayFieldTest, WithScreenShakeOffTheCameraStaysPutThroughAFlush) {
  const ScopedPlayOption noShake(&SaveSystem::SetScreenShake, false, true);
  Load("stage");
  Quiet();
  world.FindObjectOfType<FlushWater>()->Object().SetActive(false);
  GameCamera* camera = world.FindObjectOfType<GameCamera>();
  ASSERT_FALSE(camera->ShakeEnabled());
  Camera2D view;
  camera->camera = &view;
  Game()->_isFlushing = true;
  for (int i = 0; i < 30; ++i) {
    Frame();
    ASSERT_EQ(view.ShakeOffset().y, 0) << "frame " << i;
  }
  Game()->_isFlushing = false;
  Frame();
  EXPECT_EQ(view.ShakeOffset().y, 0);
}

TEST_F(PlayFieldTest, StageBackgroundBreathesFromTheFirstFrame) {
  Load("stage");
  SceneObject& o = world.CreateObject("Breathing");
  o.GetTransform().SetLocalScale({2, 4, 7});
  auto& bg = o.AddComponent<StageBG>();
  bg._scaleSpeed = 1.1f;
  bg._scaleFactor = 0.5f;
  Frame();
  const float t = 1 / 60.f * 1.1f;
  EXPECT_NEAR(o.GetTransform().LocalScale().x, 2 * (1 + 0.5f * (0.5f + 0.5f * std::sin(t))), 1e-5f);  // about 1.25x
  EXPECT_NEAR(o.GetTransform().LocalScale().y, 4 * (1 + 0.5f * (0.5f + 0.5f * std::cos(t))), 1e-5f);  // about 1.5x
  EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().z, 1);
}

}  // namespace
}  // namespace rw
