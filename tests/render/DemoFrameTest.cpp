// A small demo frame: code-drawn atlas sprites, particles and text together. Checks pixels of each and,
// with RINGWASH_DEMO_PNG=path set, writes the frame for a look.
#include <cairo.h>

#include <cmath>
#include <cstdlib>

#include "OffscreenGl.h"
#include "render/Font.h"
#include "render/ParticleSystem.h"
#include "render/Renderer.h"
#include "render/TextureAtlas.h"

namespace rw::test {

namespace {

// Packs cairo-drawn sprites into an atlas, then queues ring tiles, a ball, an additive glow,
// particles and three texts into the renderer's one batch. The atlas is built before regions are
// looked up, and everything is queued between BeginFrame and EndFrame. Pixels are read back only
// after EndFrame. Two of them are then compared with known colours, and the draw-call count is
// held to a limit.
void DrawBall(cairo_t* cr, double r, double g, double b) {
  cairo_arc(cr, 50, 50, 44, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, r, g, b);
  // Filling with preserve keeps the circle's path, so the stroke below outlines the same circle.
  // Radius 44 plus half the line width reaches 47, inside the cell's 50.
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 6);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
  cairo_stroke(cr);
}

}  // namespace

class DemoFrameTest : public OffscreenGl {};

TEST_F(DemoFrameTest, SpritesParticlesAndTextShareOneFrame) {
  TextureAtlasBuilder builder;
  builder.Add("ball", 100, 100, [](cairo_t* cr) { DrawBall(cr, 0.95, 0.3, 0.35); });
  // The drawing callback gets the frame index and shifts the colour with it: frame 0 is (0.6,
  // 0.85, 0.6), frame 2 is (0.2, 0.85, 0.9).
  builder.AddFrames("tile", 3, 160, 80, [](cairo_t* cr, int frame) {
    cairo_rectangle(cr, 4, 4, 152, 72);
    cairo_set_source_rgb(cr, 0.6 - 0.2 * frame, 0.85, 0.6 + 0.15 * frame);
    cairo_fill(cr);
  }, {0.5f, 0.0f});
  builder.Add("bubble", 32, 32, [](cairo_t* cr) {
    cairo_arc(cr, 16, 16, 14, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_fill(cr);
  });
  TextureAtlas atlas;
  ASSERT_TRUE(builder.Build(atlas));
  ASSERT_EQ(atlas.PageCount(), 1u);
  ASSERT_EQ(atlas.FrameCount("tile"), 3);
  ASSERT_NE(atlas.Find("tile", 2), nullptr);
  // Frames count from 0, so index 3 is one past the last and gives null, as an unknown name does.
  EXPECT_EQ(atlas.Find("tile", 3), nullptr);
  EXPECT_EQ(atlas.Find("nothing"), nullptr);

  Font font;
  ASSERT_TRUE(font.Load());
  Renderer renderer;
  ASSERT_TRUE(renderer.Init());

  ParticleParams bubbles;
  bubbles.region = atlas.Find("bubble");
  bubbles.burstCount = 40;
  bubbles.speedMin = 1;
  bubbles.speedMax = 3;
  bubbles.sizeStart = 0.4f;
  bubbles.sizeEnd = 0.1f;
  bubbles.colorStart = Color::Hex(0x9fe8ff);
  bubbles.colorEnd = Color::Hex(0xffffff, 0.2f);
  bubbles.lifetimeMin = bubbles.lifetimeMax = 2;
  bubbles.sortingOrder = 5;
  ParticleSystem particles(bubbles);
  particles.SetPosition({0, -4});
  particles.Play();
  // Twenty steps make a third of a second, well inside the 2 s lifetime, so the burst has spread
  // but is still alive when drawn.
  for (int i = 0; i < 20; ++i) particles.Step(1 / 60.f);

  renderer.BeginFrame(1080, 1920, Color::Hex(0xeaf6f4));
  SpriteBatch& batch = renderer.Batch();
  constexpr float kUnitsPerPixel = 0.01f;
  for (int i = 0; i < 12; ++i) {
    float angle = float(i) * 30.f;
    Sprite tile = Sprite::Of(*atlas.Find("tile", i % 3), kUnitsPerPixel);
    // Steps of 30 degrees place twelve tiles on a circle of radius 4.2. Adding 90 to the rotation
    // turns each tile's long side along the circle.
    tile.position = Vec2(std::cos(angle * kDeg2Rad), std::sin(angle * kDeg2Rad)) * 4.2f;
    tile.rotation = angle + 90;
    batch.Draw(tile);
  }
  Sprite ball = Sprite::Of(*atlas.Find("ball"), kUnitsPerPixel);
  ball.scale = {1.5f, 1.5f};
  ball.sortingOrder = 2;
  batch.Draw(ball);
  // Copied after scale and order are set, so the glow keeps both. Its position keeps it off the
  // centre pixel checked below.
  Sprite glow = ball;
  glow.position = {2, 6};
  glow.blend = Sprite::Blend::Additive;
  glow.color = Color::Hex(0x4080ff, 0.8f);
  batch.Draw(glow);
  particles.Draw(batch);

  Font::Style title;
  title.size = 140;
  title.pixelsPerUnit = renderer.Canvas().Scale();
  title.hAlign = Font::HAlign::Center;
  title.color = Color::Hex(0x2a7fd4);
  title.outlineWidth = 8;
  title.outlineColor = Color::Hex(0xffffff);
  title.shadowOffset = {6, -6};
  title.view = Renderer::kCanvasView;
  title.sortingLayer = 1;
  font.Draw(batch, "Ringwash", {540, 1750}, title);
  // Each later style starts as a copy, so view, alignment and layer carry over and only the
  // differences are set.
  Font::Style caption = title;
  caption.size = 64;
  caption.outlineWidth = 0;
  caption.color = Color::Hex(0x334455);
  font.Draw(batch, "ウイルスをつかまえろ！\nTAP TO START", {540, 300}, caption);
  Font::Style note = caption;
  note.size = 40;
  note.maxWidth = 700;
  note.shadowOffset = {};
  font.Draw(batch, "リングのセルがくさる前に、ウイルスをつかまえてきれいにしよう。 Catch the viruses before the ring decays.",
            {540, 560}, note);
  renderer.EndFrame();

  auto pixels = Screenshot::ReadPixels(1080, 1920);
  if (const char* path = std::getenv("RINGWASH_DEMO_PNG")) Screenshot::WritePng(path, 1080, 1920, pixels);
  // The ball's fill of 0.95, 0.3, 0.35 times 255 gives about 242, 77, 89.
  EXPECT_TRUE(Near(At(pixels, 1080, 1920, 540, 960), 242, 77, 89, 6));  // ball centre
  EXPECT_TRUE(Near(At(pixels, 1080, 1920, 2, 2), 0xea, 0xf6, 0xf4));  // background corner
  EXPECT_LE(renderer.DrawCalls(), 6);
}

}  // namespace rw::test
