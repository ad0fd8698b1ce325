// Offscreen frames read back: clear colour, sprite placement, blending, draw-call batching, screenshots.
#include <cstdio>
#include <filesystem>

#include "OffscreenGl.h"
#include "render/Renderer.h"
#include "support/TempFolder.h"

namespace rw::test {

class RendererTest : public OffscreenGl {
 protected:
  void SetUp() override { ASSERT_TRUE(_renderer.Init()); }
  Renderer _renderer;
};

TEST_F(RendererTest, FrameShowsClearColourAndSpriteWhereItBelongs) {
  int w, h;
  s_window->DrawableSize(w, h);
  ASSERT_EQ(w, 1080);
  ASSERT_EQ(h, 1920);
  _renderer.BeginFrame(w, h, Color::Hex(0x204060));
  // A red 2x2 world-unit square centred at world (2, 3): screen centre (540+200, 960+300).
  Sprite red;
  red.position = {2, 3};
  red.size = {2, 2};
  red.color = Color::Hex(0xff0000);
  _renderer.Batch().Draw(red);
  // A half-transparent white square on the canvas bottom-left corner, drawn over black.
  Sprite black;
  black.view = Renderer::kCanvasView;
  black.pivot = {0, 0};
  black.size = {100, 100};
  black.color = Color::Hex(0x000000);
  Sprite half = black;
  half.color = Color(1, 1, 1, 0.5f);
  half.sortingOrder = 1;
  _renderer.Batch().Draw(half);  // submitted first, sorted after by order
  _renderer.Batch().Draw(black);
  _renderer.EndFrame();

  auto pixels = Screenshot::ReadPixels(w, h);
  struct Case {
    int x, y, r, g, b;
  } cases[] = {
      {5, 1900, 0x20, 0x40, 0x60},  // background
      {740, 1260, 255, 0, 0},       // sprite centre
      {645, 1165, 255, 0, 0},       // just inside its bottom-left corner
      {635, 1155, 0x20, 0x40, 0x60},  // just outside
      {50, 50, 128, 128, 128},      // 50 % white over black
  };
  for (const Case& c : cases) {
    Pixel p = At(pixels, w, h, c.x, c.y);
    EXPECT_TRUE(Near(p, c.r, c.g, c.b)) << c.x << "," << c.y << " is " << int(p.r) << " " << int(p.g) << " "
                                        << int(p.b);
  }
}

TEST_F(RendererTest, ManySpritesOfOneTextureTakeOneDrawCall) {
  _renderer.BeginFrame(1080, 1920, Color::Hex(0));
  for (int i = 0; i < 5000; ++i) {
    Sprite s;
    s.position = {float(i % 100) * 0.1f - 5, float(i / 100) * 0.3f - 8};
    s.size = {0.2f, 0.2f};
    s.rotation = float(i);
    s.sortingOrder = int16_t(i % 7);
    _renderer.Batch().Draw(s);
  }
  _renderer.EndFrame();
  EXPECT_LE(_renderer.DrawCalls(), 4);
  EXPECT_EQ(_renderer.DrawCalls(), 1);
}

TEST_F(RendererTest, ScreenshotWritesPngOrReportsBadPath) {
  _renderer.BeginFrame(1080, 1920, Color::Hex(0x336699));
  _renderer.EndFrame();
  const test::TempFolder folder("render-shot");
  const std::string path = (folder.Path() / "shot.png").string();
  ASSERT_TRUE(_renderer.Screenshot(path));
  EXPECT_GT(std::filesystem::file_size(path), 100u);

  ErrorCapture capture;
  EXPECT_FALSE(_renderer.Screenshot("/nonexistent-dir/x.png"));
  EXPECT_EQ(capture.errors.size(), 1u);
}

}  // namespace rw::test

namespace rw::test {

// The same shader files build on desktop GL; the suite's GLES window is closed by then.
TEST(DesktopGl, ShadersBuildAndDrawOnGl33Core) {
  Window window;
  Window::Config config;
  config.headless = true;
  config.preferDesktopGl = true;
  ASSERT_TRUE(window.Open(config)) << window.LastError();
  ASSERT_EQ(window.GetApi(), Window::Api::Gl33Core);
  Renderer renderer;
  ASSERT_TRUE(renderer.Init());
  renderer.BeginFrame(1080, 1920, Color::Hex(0));
  Sprite s;
  s.size = {1, 1};
  s.color = Color::Hex(0x00ff00);
  renderer.Batch().Draw(s);
  renderer.EndFrame();
  auto pixels = Screenshot::ReadPixels(1080, 1920);
  const uint8_t* centre = &pixels[(960u * 1080u + 540u) * 4];
  EXPECT_EQ(centre[1], 255);
  EXPECT_EQ(centre[0], 0);
}

}  // namespace rw::test

namespace rw::test {

// Objects that outlive their window (statics at exit) are dropped quietly with the context.
TEST(ContextLifetime, GlObjectsOutlivingTheirWindowDoNotCrash) {
  auto window = std::make_unique<Window>();
  Window::Config config;
  config.headless = true;
  ASSERT_TRUE(window->Open(config));
  EXPECT_TRUE(Window::HasCurrentContext());
  auto renderer = std::make_unique<Renderer>();
  ASSERT_TRUE(renderer->Init());
  auto texture = std::make_unique<Texture>();
  uint32_t pixel = 0xffffffffu;
  texture->Create(1, 1, Texture::Format::Rgba8, &pixel);
  window.reset();
  EXPECT_FALSE(Window::HasCurrentContext());
  texture.reset();
  renderer.reset();
}

}  // namespace rw::test
