// World <-> screen through the letterboxed camera, and the UI canvas fit with safe insets.
#include <gtest/gtest.h>

#include "render/Camera2D.h"
#include "render/CanvasView.h"

namespace rw::test {

struct Viewport {
  int width, height;
  Vec2 halfExtents;  // expected visible half extents in world units
  Rect playArea;     // expected design area in screen pixels
};

class CameraViewports : public ::testing::TestWithParam<Viewport> {};

TEST_P(CameraViewports, DesignAreaFitsAndRoundTrips) {
  const Viewport& v = GetParam();
  Camera2D camera;
  camera.SetViewport(v.width, v.height);
  Vec2 half = camera.VisibleHalfExtents();
  EXPECT_NEAR(half.x, v.halfExtents.x, 1e-3f);
  EXPECT_NEAR(half.y, v.halfExtents.y, 1e-3f);
  Rect play = camera.PlayArea();
  EXPECT_NEAR(play.x, v.playArea.x, 0.01f);
  EXPECT_NEAR(play.y, v.playArea.y, 0.01f);
  EXPECT_NEAR(play.width, v.playArea.width, 0.01f);
  EXPECT_NEAR(play.height, v.playArea.height, 0.01f);

  // The design corners land on the play area's corners, with or without a moved camera.
  Vec2 corner = camera.WorldToScreen({-5.4f, -9.6f});
  EXPECT_NEAR(corner.x, play.x, 0.01f);
  EXPECT_NEAR(corner.y, play.y, 0.01f);
  camera.SetCenter({1.5f, -2});
  camera.SetShakeOffset({0.1f, 0.05f});
  for (Vec2 world : {Vec2{0, 0}, Vec2{-5.4f, 9.6f}, Vec2{3.3f, -7.25f}}) {
    Vec2 back = camera.ScreenToWorld(camera.WorldToScreen(world));
    EXPECT_NEAR(back.x, world.x, 1e-4f);
    EXPECT_NEAR(back.y, world.y, 1e-4f);
  }
  // The camera's eye (centre plus shake) is the screen centre.
  Vec2 centre = camera.WorldToScreen({1.6f, -1.95f});
  EXPECT_NEAR(centre.x, v.width * 0.5f, 0.01f);
  EXPECT_NEAR(centre.y, v.height * 0.5f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Letterbox, CameraViewports,
                         ::testing::Values(Viewport{1080, 1920, {5.4f, 9.6f}, {0, 0, 1080, 1920}},
                                           // wider window: taller design fits, more world left and right
                                           Viewport{1920, 1080, {17.0667f, 9.6f}, {656.25f, 0, 607.5f, 1080}},
                                           // taller phone: width fits, more world above and below
                                           Viewport{1080, 2340, {5.4f, 11.7f}, {0, 210, 1080, 1920}},
                                           Viewport{540, 960, {5.4f, 9.6f}, {0, 0, 540, 960}}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(CanvasView, FitsDesignCanvasAndKeepsSafeInsets) {
  CanvasView canvas;
  canvas.SetViewport(1080, 2340);
  EXPECT_FLOAT_EQ(canvas.Scale(), 1);
  Vec2 origin = canvas.CanvasToScreen({0, 0});
  EXPECT_FLOAT_EQ(origin.y, 210);
  Rect visible = canvas.VisibleRect();
  EXPECT_FLOAT_EQ(visible.y, -210);
  EXPECT_FLOAT_EQ(visible.height, 2340);

  canvas.SetSafeInsets(0, 0, 90, 30);
  Rect safe = canvas.SafeRect();
  EXPECT_FLOAT_EQ(safe.Top(), 1920 + 210 - 90);
  EXPECT_FLOAT_EQ(safe.y, -210 + 30);

  canvas.SetViewport(2160, 1920);  // wide: height fits at scale 1, canvas centred
  Vec2 back = canvas.ScreenToCanvas(canvas.CanvasToScreen({100, 1800}));
  EXPECT_NEAR(back.x, 100, 1e-3f);
  EXPECT_NEAR(back.y, 1800, 1e-3f);
  EXPECT_FLOAT_EQ(canvas.CanvasToScreen({0, 0}).x, 540);
  // The canvas view maps the design rectangle onto the same pixels as CanvasToScreen.
  ViewTransform view = canvas.View();
  Vec2 clip = view.ToClip({1080, 1920});
  EXPECT_NEAR((clip.x + 1) * 0.5f * 2160, canvas.CanvasToScreen({1080, 1920}).x, 1e-2f);
  EXPECT_NEAR((clip.y + 1) * 0.5f * 1920, 1920, 1e-2f);
}

}  // namespace rw::test
