// The shared fade: coverage timing in game and real time, the material it feeds, the canvas that
// survives loads, the fade-out-and-load flow while play is frozen, and the drawn wipe.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <optional>

#include "engine/Time.h"
#include "engine/World.h"
#include "game/shared/FadeImage.h"
#include "game/shared/SFadeCanvas.h"
#include "game/shared/SceneFlow.h"
#include "render/OffscreenGl.h"
#include "render/Renderer.h"
#include "support/ReviewShots.h"

namespace rw {
namespace {

// Runs fades by stepping a World frame by frame and checks them at three levels: a FadeImage on
// its own, SceneFlow driving the canvas's image across scene loads, and the pixels that end up on
// screen. Coverage runs from 0 (clear) to 1 (covered), and the material holds the inverse. Time is
// shared static state that the tests change, so the fixture resets it before and after each test.
class Host : public Component {};

class FadeTest : public ::testing::Test {
 protected:
  void SetUp() override { Time::Reset(); }
  void TearDown() override { Time::Reset(); }
  World world;
};

// A step is 1/60 s, so a one-second fade takes 60 frames in real time whatever the timeScale, and
// 120 in game time at 0.5. In game time at 0 it has to stay at its start value.
TEST_F(FadeTest, CoverageReachesItsTargetThenCompletesOneFrameLater) {
  struct Case {
    bool isScaledTime;
    float timeScale;
    std::optional<int> framesToTarget;  // none: never gets there
  } cases[] = {
      {false, 0, 60}, {false, 1, 60}, {false, 2, 60}, {true, 1, 60}, {true, 0.5f, 120}, {true, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scaled " << c.isScaledTime << " timeScale " << c.timeScale);
    Time::Reset();
    Time::timeScale = c.timeScale;
    SceneObject& o = world.CreateObject("fade");
    FadeImage& image = o.AddComponent<FadeImage>();
    int completedAt = -1, reachedAt = -1;
    int frame = 0;
    image.StartSequence(image.PlayFade(1, 0.25f, 1, c.isScaledTime, [&] { completedAt = frame; }));
    EXPECT_FLOAT_EQ(image.Range(), 0.25f);  // the first step spends this frame's time (none yet)
    for (frame = 1; frame <= 200 && completedAt < 0; ++frame) {
      world.Step();
      if (reachedAt < 0 && image.Range() == 1.f) reachedAt = frame;
    }
    if (!c.framesToTarget) {
      EXPECT_EQ(completedAt, -1);
      EXPECT_FLOAT_EQ(image.Range(), 0.25f);
    } else {
      EXPECT_NEAR(reachedAt, *c.framesToTarget, 1);
      // No tolerance here: rounding may shift the frame that reaches the target by one, but the
      // callback has to follow exactly one frame behind it.
      EXPECT_EQ(completedAt, reachedAt + 1);
      EXPECT_FLOAT_EQ(image.GetMaterial().range, 0.f);
    }
    // In the case that never completes, the sequence still holds references to this iteration's
    // completedAt and frame, so its object has to go before they do.
    o.Destroy();
    world.Step();
  }
}

TEST_F(FadeTest, ZeroDurationCompletesAtOnceAndLeavesTheRange) {
  FadeImage& image = world.CreateObject("fade").AddComponent<FadeImage>();
  image.SetRange(0.5f);
  bool completed = false;
  // No frame is stepped: the callback has to run inside StartSequence, and neither the start value
  // 0 nor the target 1 may overwrite the 0.5.
  image.StartSequence(image.PlayFade(0, 0, 1, false, [&] { completed = true; }));
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(image.Range(), 0.5f);
}

TEST_F(FadeTest, CutoutFeedsTheMaterialAndHidesTheImageWhenClear) {
  FadeImage& image = world.CreateObject("fade").AddComponent<FadeImage>();
  struct Case {
    float range;
    float materialRange;
    bool shown;
  } cases[] = {{1, 0, true}, {0.3f, 0.7f, true}, {0, 1, false}, {-0.5f, 1.5f, false}};
  for (const Case& c : cases) {
    image.SetRange(c.range);
    EXPECT_FLOAT_EQ(image.Range(), c.range);
    EXPECT_FLOAT_EQ(image.GetMaterial().range, c.materialRange);
    EXPECT_EQ(image.IsImageEnabled(), c.shown) << c.range;
  }
  image.color = Color(1, 1, 1, 1);
  Texture mask;
  image.UpdateMaskTexture(&mask);
  EXPECT_EQ(image.GetMaterial().maskTex, &mask);
  EXPECT_FLOAT_EQ(image.GetMaterial().color.g, 1.f);
}

// Scenes for the flow: each brings its own canvas, as the entry scene does.
void BuildFadeScene(World& world) {
  SFadeCanvas::Create(world);
  world.CreateObject("host").AddComponent<Host>();
}

TEST_F(FadeTest, FlowCoversInOneRealSecondWhileFrozenThenTheNextSceneUncovers) {
  World::RegisterScene("Fade.A", BuildFadeScene);
  World::RegisterScene("Fade.B", BuildFadeScene);
  world.LoadSceneNow("Fade.A");
  FadeImage* image = SFadeCanvas::FindFadeImage();
  ASSERT_NE(image, nullptr);
  Time::timeScale = 0;  // play frozen: the fade counts real time

  SceneFlow::FadeOutAndLoad("Fade.B");
  int frames = 0;
  while (world.ActiveSceneName() != "Fade.B" && frames < 200) {
    world.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 61, 1);  // 60 frames of fading, then the load one frame later
  EXPECT_FLOAT_EQ(image->Range(), 1.f);
  EXPECT_TRUE(image->IsImageEnabled());

  // The canvas survived; the copy that came with the scene removed itself.
  EXPECT_EQ(SFadeCanvas::FindFadeImage(), image);
  // FindFadeImage returns a single image and could not show a duplicate, so the canvases
  // themselves are counted.
  int canvases = 0;
  world.VisitObjectsWithTag("Untagged", [&](SceneObject& o) {
    canvases += o.GetComponent<SFadeCanvas>() != nullptr;
    return false;
  });
  EXPECT_EQ(canvases, 1);

  SceneFlow::FadeIn();
  EXPECT_TRUE(SceneFlow::IsFading());
  // 60 steps clear the screen and one more completes the fade, which ends IsFading.
  for (int i = 0; i < 61; ++i) world.Step();
  EXPECT_FALSE(SceneFlow::IsFading());
  EXPECT_FLOAT_EQ(image->Range(), 0.f);
  EXPECT_FALSE(image->IsImageEnabled());
}

TEST_F(FadeTest, ANewFadeReplacesTheRunningOne) {
  World::RegisterScene("Fade.C", BuildFadeScene);
  world.LoadSceneNow("Fade.C");
  FadeImage* image = SFadeCanvas::FindFadeImage();
  ASSERT_NE(image, nullptr);
  SceneFlow::FadeIn();
  for (int i = 0; i < 30; ++i) world.Step();
  // The fade-out starts from 0, not from where the fade-in stood: 30 of 60 frames give 0.5, while
  // starting half way up would give 0.75.
  SceneFlow::FadeOutAndLoad("Fade.C");
  for (int i = 0; i < 30; ++i) world.Step();
  // Only the fade-out moves the range now: half way up, not fighting the fade-in.
  EXPECT_NEAR(image->Range(), 0.5f, 0.02f);
}

TEST_F(FadeTest, WithoutACanvasTheFlowLoadsAtOnce) {
  World::RegisterScene("Fade.Bare", [](World& w) { w.CreateObject("host"); });
  world.LoadSceneNow("Fade.Bare");
  test::ErrorCapture quiet;
  SceneFlow::FadeOutAndLoad("Fade.Bare");
  EXPECT_TRUE(world.IsSceneLoadPending());
  SceneFlow::FadeIn();  // nothing to uncover; no crash
  world.Step();
}

TEST(FadeMaskTest, WipeRisesTowardsTheBottomRight) {
  const int w = 270, h = 480;
  std::vector<uint8_t> mask = FadeImage::DrawWipeMask(w, h);
  ASSERT_EQ(mask.size(), size_t(w * h));
  // One byte per pixel, row by row from the top: (5, 5) is byte 5 * 270 + 5 = 1355.
  auto at = [&](int x, int y) { return int(mask[size_t(y) * w + size_t(x)]); };
  EXPECT_LT(at(5, 5), 80);
  EXPECT_GT(at(w - 5, h - 5), 180);
  EXPECT_LT(at(w / 4, h / 4), at(3 * w / 4, 3 * h / 4));
}

class FadeDrawTest : public test::OffscreenGl {};

TEST_F(FadeDrawTest, HalfCoverageCoversTheBottomRightFirstAndFullCoverageEverything) {
  Time::Reset();
  World world;
  FadeImage& image = world.CreateObject("fade").AddComponent<FadeImage>();
  image.color = Color(1, 0, 0, 1);
  world.Step();  // starts the image: the mask and colour reach the material
  Renderer renderer;
  ASSERT_TRUE(renderer.Init());
  struct Case {
    float coverage;
    bool topLeftCovered, bottomRightCovered;
    const char* shot;
  } cases[] = {{0, false, false, nullptr}, {0.5f, false, true, "fade-half.png"}, {1, true, true, nullptr}};
  for (const Case& c : cases) {
    // At coverage 0.5 the material range is 0.5, about 128 of 255: the mask's bottom right, above
    // 180, is past it, and its top left, below 80, is not.
    image.SetRange(c.coverage);
    renderer.BeginFrame(1080, 1920, Color(0, 0, 1, 1));
    renderer.EndFrame();
    ScreenEffects::RenderOverlays(renderer);
    auto pixels = Screenshot::ReadPixels(1080, 1920);
    // Rows count from the bottom here, so y = 1900 is near the top edge. Red is the fade, blue the
    // cleared frame behind it.
    auto covered = [&](int x, int y) { return Near(At(pixels, 1080, 1920, x, y), 255, 0, 0, 8); };
    EXPECT_EQ(covered(20, 1900), c.topLeftCovered) << c.coverage;
    EXPECT_EQ(covered(1060, 20), c.bottomRightCovered) << c.coverage;
    if (c.shot) test::KeepShot(c.shot, [&renderer](const std::string& path) { return renderer.Screenshot(path); });
  }
}

}  // namespace
}  // namespace rw
