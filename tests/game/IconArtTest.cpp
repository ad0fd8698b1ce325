// The app icon: its two shapes, the maskable safe zone, the PNG it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "game/art/IconArt.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace rw {
namespace {

struct Pixel {
  int a, r, g, b;
};

Pixel At(cairo_surface_t* s, int x, int y) {
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
  return {int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff), int(p & 0xff)};
}

// Pixels beyond the radius that show the ring (its tiles are greener than blue; the water,
// bubbles and the cleaner never are).
long RingPixelsOutside(cairo_surface_t* s, double radius) {
  const int size = cairo_image_surface_get_width(s);
  long count = 0;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
      const Pixel p = At(s, x, y);
      if (std::hypot(dx, dy) > radius && p.a > 0 && p.g > p.b + 6) ++count;
    }
  }
  return count;
}

TEST(IconArt, PlainHasClearCornersAndMaskableFillsTheSquare) {
  for (int size : {512, 180, 32}) {
    cairo_surface_t* plain = IconArt::Render(size, false);
    cairo_surface_t* maskable = IconArt::Render(size, true);
    ASSERT_EQ(cairo_image_surface_get_width(plain), size);
    ASSERT_EQ(cairo_image_surface_get_height(maskable), size);
    EXPECT_EQ(At(plain, 0, 0).a, 0) << size;
    EXPECT_EQ(At(plain, size / 2, size / 2).a, 255) << size;
    long clear = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) clear += At(maskable, x, y).a < 255;
    }
    EXPECT_EQ(clear, 0) << size;  // launchers cut the shape themselves
    cairo_surface_destroy(plain);
    cairo_surface_destroy(maskable);
  }
}

TEST(IconArt, MaskablePictureStaysInsideTheSafeCircle) {
  for (int size : {512, 192, 48}) {
    cairo_surface_t* maskable = IconArt::Render(size, true);
    cairo_surface_t* plain = IconArt::Render(size, false);
    EXPECT_EQ(RingPixelsOutside(maskable, size * 0.4), 0) << size;
    // The plain icon uses the whole square, so the same check does see its ring out there.
    EXPECT_GT(RingPixelsOutside(plain, size * 0.4), 0) << size;
    cairo_surface_destroy(maskable);
    cairo_surface_destroy(plain);
  }
}

TEST(IconArt, SizesOutsideTheRangeAreClamped) {
  cairo_surface_t* tiny = IconArt::Render(1, false);
  EXPECT_EQ(cairo_image_surface_get_width(tiny), IconArt::kMinSize);
  cairo_surface_destroy(tiny);
}

TEST(IconArt, WritesAPngOrFailsWithTheReason) {
  const test::TempFolder folder("icon");
  const auto& dir = folder.Path();
  const std::string path = (dir / "icon.png").string();
  ASSERT_TRUE(IconArt::WritePng(path, 64, true));
  cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
  EXPECT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(read), 64);
  cairo_surface_destroy(read);

  test::LogCapture log;
  const std::string bad = (dir / "missing" / "icon.png").string();
  EXPECT_FALSE(IconArt::WritePng(bad, 64, false));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find(bad), std::string::npos);
}

}  // namespace
}  // namespace rw
