// Atlas packing and sprite orientation: regions stay apart and inside their pages, oversized cells are
// reported, and rotation, flips, pivots and blends put the right texels on screen.
#include <cairo.h>

#include <algorithm>

#include "OffscreenGl.h"
#include "render/Renderer.h"
#include "render/TextureAtlas.h"

namespace rw::test {

// Packs small Cairo drawings into atlases and checks them by the regions they report and by the
// pixels they put on screen. Cells are queued on a builder, Build places them on pages and fills a
// TextureAtlas, and Find then returns a region by name and frame. The drawing test wraps such a
// region in a Sprite, sends it through the renderer's batch and reads the frame back. The window
// comes from the base fixture and serves the whole suite.
class AtlasTest : public OffscreenGl {};

TEST_F(AtlasTest, PacksIntoPagesWithoutOverlapAndReportsOversizedCells) {
  TextureAtlasBuilder builder;
  auto fill = [](cairo_t* cr) { cairo_paint(cr); };
  for (int i = 0; i < 12; ++i) builder.Add("box" + std::to_string(i), 60 + i * 3, 50 + (i % 4) * 10, fill);
  builder.AddFrames("anim", 5, 90, 90, [](cairo_t* cr, int) { cairo_paint(cr); }, {0.5f, 0.1f});
  builder.Add("huge", 300, 40, fill);
  TextureAtlas atlas;
  // Errors are collected only while this object lives, so it has to exist before Build runs.
  ErrorCapture capture;
  EXPECT_FALSE(builder.Build(atlas, 256));  // "huge" cannot fit a 256 page
  ASSERT_EQ(capture.errors.size(), 1u);
  EXPECT_NE(capture.errors[0].find("huge"), std::string::npos);
  EXPECT_EQ(atlas.Find("huge"), nullptr);
  // The cells that fit cover 60120 (boxes) + 40500 (frames) = 100620 square units, more than the
  // 65536 of one 256 x 256 page, so at scale 1 they need a second page.
  EXPECT_GT(atlas.PageCount(), 1u);

  std::vector<const AtlasRegion*> regions;
  for (int i = 0; i < 12; ++i) regions.push_back(atlas.Find("box" + std::to_string(i)));
  ASSERT_EQ(atlas.FrameCount("anim"), 5);
  for (int f = 0; f < 5; ++f) regions.push_back(atlas.Find("anim", f));
  EXPECT_EQ(atlas.Find("anim", 5), nullptr);
  EXPECT_EQ(regions.back()->pivot, Vec2(0.5f, 0.1f));
  for (size_t a = 0; a < regions.size(); ++a) {
    ASSERT_NE(regions[a], nullptr);
    const AtlasRegion& r = *regions[a];
    EXPECT_GE(r.uv0.x, 0);
    EXPECT_GE(r.uv0.y, 0);
    EXPECT_LE(r.uv1.x, 1);
    EXPECT_LE(r.uv1.y, 1);
    for (size_t b = a + 1; b < regions.size(); ++b) {
      const AtlasRegion& o = *regions[b];
      // UVs are relative to a page, so regions on different textures may share coordinates without
      // touching.
      if (o.texture != r.texture) continue;
      // Sharing an edge counts as apart, hence <= and not <. Separation on one axis is enough.
      bool apart = r.uv1.x <= o.uv0.x || o.uv1.x <= r.uv0.x || r.uv1.y <= o.uv0.y || o.uv1.y <= r.uv0.y;
      EXPECT_TRUE(apart) << a << " overlaps " << b;
    }
  }
}

// Without pixels the same cells get the same places, sizes, pivots and frames, and nothing is
// drawn or made a texture (a run that only simulates has no GL context).
TEST_F(AtlasTest, LayoutWithoutPixelsMatchesTheDrawnAtlasAndDrawsNothing) {
  int draws = 0;
  // Both runs use this one setup and differ only in the flag. The counter is shared: the drawn
  // build brings it to 9 boxes + 4 frames = 13, and the layout build after it must leave it there.
  const auto build = [&draws](bool drawPixels, TextureAtlas& atlas) {
    TextureAtlasBuilder builder;
    builder.SetScale(1.5f);
    builder.SetDrawPixels(drawPixels);
    for (int i = 0; i < 9; ++i) builder.Add("box" + std::to_string(i), 70 + i * 7, 40 + (i % 3) * 25, [&draws](cairo_t*) { ++draws; });
    builder.AddFrames("anim", 4, 90, 60, [&draws](cairo_t*, int) { ++draws; }, {0.5f, 0.1f});
    return builder.Build(atlas, 256);
  };
  TextureAtlas drawn, layout;
  ASSERT_TRUE(build(true, drawn));
  ASSERT_EQ(draws, 13);
  ASSERT_TRUE(build(false, layout));
  EXPECT_EQ(draws, 13);
  EXPECT_EQ(layout.PageCount(), 0u);
  EXPECT_EQ(layout.FrameCount("anim"), 4);
  std::vector<std::pair<std::string, int>> cells = {{"anim", 0}, {"anim", 3}};
  for (int i = 0; i < 9; ++i) cells.emplace_back("box" + std::to_string(i), 0);
  for (const auto& [name, frame] : cells) {
    const AtlasRegion* d = drawn.Find(name, frame);
    const AtlasRegion* l = layout.Find(name, frame);
    ASSERT_TRUE(d && l) << name;
    EXPECT_EQ(l->texture, 0u);
    EXPECT_EQ(l->size, d->size);
    EXPECT_EQ(l->pivot, d->pivot);
    EXPECT_EQ(l->uv0, d->uv0);
    EXPECT_EQ(l->uv1, d->uv1);
  }
}

TEST_F(AtlasTest, RotationFlipsPivotAndBlendPlaceTexelsRight) {
  // Left half red, right half green, top quarter (y down in Cairo) blue.
  TextureAtlasBuilder builder;
  builder.Add("marker", 40, 40, [](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_rectangle(cr, 0, 0, 20, 40);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 1, 0);
    cairo_rectangle(cr, 20, 0, 20, 40);
    cairo_fill(cr);
    // Painted last so that it covers the top 10 rows of both halves.
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, 40, 10);
    cairo_fill(cr);
  });
  TextureAtlas atlas;
  ASSERT_TRUE(builder.Build(atlas));
  Renderer renderer;
  ASSERT_TRUE(renderer.Init());

  enum : uint32_t { kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff };
  struct Case {
    const char* name;
    float rotation;
    bool flipX, flipY;
    Vec2 pivot;
    uint32_t left, right, top;  // colours 70 px left, right and above-centre of (540, 960)
  } cases[] = {
      {"plain", 0, false, false, {0.5f, 0.5f}, kRed, kGreen, kBlue},
      {"flip x", 0, true, false, {0.5f, 0.5f}, kGreen, kRed, kBlue},
      {"flip y", 0, false, true, {0.5f, 0.5f}, kRed, kGreen, kRed},  // blue moves to the bottom
      {"quarter turn", 90, false, false, {0.5f, 0.5f}, kBlue, kRed, kGreen},
      {"pivot bottom-left", 0, false, false, {0.f, 0.f}, 0, kRed, kRed},
  };
  for (const Case& c : cases) {
    renderer.BeginFrame(1080, 1920, Color::Hex(0));
    Sprite s = Sprite::Of(*atlas.Find("marker"), 4);  // 160x160 px
    s.view = Renderer::kScreenView;
    s.position = {540, 960};
    s.rotation = c.rotation;
    s.flipX = c.flipX;
    s.flipY = c.flipY;
    s.pivot = c.pivot;
    renderer.Batch().Draw(s);
    renderer.EndFrame();
    auto pixels = Screenshot::ReadPixels(1080, 1920);
    auto expect = [&](int x, int y, uint32_t rgb, const char* where) {
      EXPECT_TRUE(Near(At(pixels, 1080, 1920, x, y), rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff, 8)) << c.name << " " << where;
    };
    // The samples sit 20 px off the middle to miss the red-green seam, and the side ones also miss
    // the 40 px blue band in the unturned cases. In the quarter turn, (470, 940) is offset (-70,
    // -20) from the centre. Turned back clockwise that is (-20, 70) in the upright sprite, inside
    // the blue band, so left reads blue.
    if (c.pivot == Vec2(0.5f, 0.5f)) {
      expect(470, 940, c.left, "left");
      expect(610, 940, c.right, "right");
    } else {
      // From a bottom-left pivot the sprite covers x 540 to 700 and y 960 to 1120. So x = 470 is
      // background, and x = 570 is in the red half, below the blue that starts at y = 1080.
      expect(470, 1000, c.left, "left");
      expect(570, 1040, c.right, "right");
    }
    expect(c.pivot == Vec2(0.5f, 0.5f) ? 520 : 570, c.pivot == Vec2(0.5f, 0.5f) ? 1030 : 1010, c.top, "top");
  }

  // Additive adds to what is there; premultiplied blends over it.
  struct Blend {
    Sprite::Blend blend;
    int r, g, b;
  } blends[] = {{Sprite::Blend::Additive, 128, 0, 255}, {Sprite::Blend::Premultiplied, 128, 0, 128}};
  // Half-alpha red contributes 255 * 0.5 = 128 in both modes. Additive keeps the full blue of 255,
  // while premultiplied scales it by 1 - 0.5 to 128.
  for (const Blend& b : blends) {
    renderer.BeginFrame(1080, 1920, Color::Hex(0x0000ff));
    Sprite s;
    s.view = Renderer::kScreenView;
    s.position = {540, 960};
    s.size = {100, 100};
    s.color = Color(1, 0, 0, 0.5f);
    s.blend = b.blend;
    renderer.Batch().Draw(s);
    renderer.EndFrame();
    auto pixels = Screenshot::ReadPixels(1080, 1920);
    EXPECT_TRUE(Near(At(pixels, 1080, 1920, 540, 960), b.r, b.g, b.b));
  }
}

}  // namespace rw::test
