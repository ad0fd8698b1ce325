// The art catalog: every frame draws inside its own cell, names are unique, the review sheet writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/Log.h"
#include "game/art/ArtCatalog.h"
#include "support/TempFolder.h"

namespace rw {
namespace {

struct Coverage {
  long inside = 0;    // pixels with any alpha inside the cell
  long outside = 0;   // pixels with any alpha in the margin around it
  long coloured = 0;  // pixels that are not a grey (a tint would multiply their hue)
};

// Draws the frame the way an atlas does (into a bigger target, translated to its cell) and checks that
// the drawing leaves the context's state as it found it.
Coverage Measure(const ArtSprite& sprite, int frame, int margin) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sprite.width + 2 * margin, sprite.height + 2 * margin);
  cairo_t* cr = cairo_create(surface);
  cairo_translate(cr, margin, margin);
  cairo_matrix_t before, after;
  cairo_get_matrix(cr, &before);
  sprite.draw(cr, frame);
  cairo_get_matrix(cr, &after);
  EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(after.x0, before.x0);
  EXPECT_EQ(after.y0, before.y0);
  EXPECT_EQ(after.xx, before.xx);
  EXPECT_EQ(cairo_get_antialias(cr), CAIRO_ANTIALIAS_DEFAULT);
  EXPECT_EQ(cairo_get_operator(cr), CAIRO_OPERATOR_OVER);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  Coverage c;
  for (int y = 0; y < cairo_image_surface_get_height(surface); ++y) {
    for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
      const uint32_t pixel = reinterpret_cast<const uint32_t*>(data + y * stride)[x];
      if ((pixel >> 24) == 0) continue;
      const int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
      if (std::abs(r - g) > 1 || std::abs(g - b) > 1) ++c.coloured;
      const bool in = x >= margin && y >= margin && x < margin + sprite.width && y < margin + sprite.height;
      ++(in ? c.inside : c.outside);
    }
  }
  cairo_surface_destroy(surface);
  return c;
}

TEST(ArtCatalog, EveryFrameDrawsInsideItsCellAndRestoresTheContext) {
  constexpr int kMargin = 24;
  ASSERT_FALSE(ArtCatalog::Sprites().empty());
  ArtCatalog::ForEachFrame([&](const std::string& name, const ArtSprite& sprite, int frame) {
    SCOPED_TRACE(name);
    const Coverage c = Measure(sprite, frame, kMargin);
    // Something visible, not a speck: at least 2% of the cell (or one pixel for tiny cells).
    EXPECT_GE(c.inside, std::max(1L, long(sprite.width) * sprite.height / 50));
    EXPECT_EQ(c.outside, 0);
    // A sprite the renderer tints must be drawn in greys, or the tint would come out muddy.
    if (sprite.tinted) {
      EXPECT_EQ(c.coloured, 0);
    }
  });
}

TEST(ArtCatalog, EntriesAreWellFormedAndNamesUnique) {
  std::set<std::string> names;
  ArtCatalog::ForEachFrame([&](const std::string& name, const ArtSprite&, int) {
    EXPECT_TRUE(names.insert(name).second) << "duplicate frame name " << name;
  });
  for (const ArtSprite& sprite : ArtCatalog::Sprites()) {
    SCOPED_TRACE(sprite.name);
    EXPECT_TRUE(names.insert(sprite.name).second || sprite.frameCount == 1) << "base name clashes with a frame";
    EXPECT_GT(sprite.width, 0);
    EXPECT_GT(sprite.height, 0);
    EXPECT_GE(sprite.frameCount, 1);
    // An animation has a pace; a still has none.
    EXPECT_EQ(sprite.frameSeconds > 0, sprite.frameCount > 1);
    EXPECT_NE(sprite.draw, nullptr);
    EXPECT_TRUE(sprite.pivot.x >= 0 && sprite.pivot.x <= 1 && sprite.pivot.y >= 0 && sprite.pivot.y <= 1);
    EXPECT_EQ(ArtCatalog::Find(sprite.name), &sprite);
  }
  EXPECT_EQ(ArtCatalog::Find("NoSuchSprite"), nullptr);
}

// The animator states the game switches between, by name; a rename here breaks the play scene.
TEST(ArtCatalog, AnimatorStatesHaveTheirSprites) {
  for (const char* kind : {"RedVirus", "YellowVirus", "BlueVirus"}) {
    for (const char* state : {"_Move", "_Wait"}) {
      const std::string name = std::string(kind) + state;
      const ArtSprite* sprite = ArtCatalog::Find(name);
      ASSERT_NE(sprite, nullptr) << name;
      EXPECT_TRUE(sprite->loops) << name;
    }
  }
  for (const char* name : {"Player_Move", "Player_Down"}) {
    const ArtSprite* sprite = ArtCatalog::Find(name);
    ASSERT_NE(sprite, nullptr) << name;
    EXPECT_TRUE(sprite->loops) << name;
  }
}

TEST(ArtCatalog, FrameNamesFollowTheScheme) {
  const ArtSprite single{.name = "Solo", .width = 8, .height = 8};
  const ArtSprite strip{.name = "Strip", .width = 8, .height = 8, .frameCount = 3};
  EXPECT_EQ(ArtCatalog::FrameName(single, 0), "Solo");
  EXPECT_EQ(ArtCatalog::FrameName(strip, 0), "Strip_0");
  EXPECT_EQ(ArtCatalog::FrameName(strip, 2), "Strip_2");
}

TEST(ArtCatalog, ContactSheetWritesAPngOrFailsCleanly) {
  const test::TempFolder folder("art-sheet");
  const auto path = folder.Path() / "sheet.png";
  ASSERT_TRUE(ArtCatalog::WriteContactSheet(path.string(), 0.5, "Tap"));
  EXPECT_GT(std::filesystem::file_size(path), 1000u);

  std::string logged;
  Log::SetStderrEnabled(false);
  Log::SetListener([&](Log::Level, std::string_view text) { logged = text; });
  EXPECT_FALSE(ArtCatalog::WriteContactSheet("/nonexistent-dir/sheet.png", 0.5, "Tap"));
  Log::SetListener({});
  Log::SetStderrEnabled(true);
  EXPECT_NE(logged.find("/nonexistent-dir/sheet.png"), std::string::npos);
}

}  // namespace
}  // namespace rw
