// Fill geometry: the covered area and where it lies, for horizontal and radial fills.
#include <gtest/gtest.h>

#include <cmath>

#include "render/FillGeometry.h"

namespace rw {
namespace {

using Origin = FillGeometry::Origin;

// Area of the fan triangles (c, p1, p2) and (c, p2, p3) of each quad.
float Area(const SpriteQuad* quads, int n) {
  auto tri = [](Vec2 a, Vec2 b, Vec2 c) { return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f; };
  float area = 0;
  for (int i = 0; i < n; ++i) {
    const Vec2* p = quads[i].position;
    area += tri(p[0], p[1], p[2]) + tri(p[0], p[2], p[3]);
  }
  return area;
}

Vec2 MeanOfCorners(const SpriteQuad* quads, int n) {
  Vec2 sum;
  for (int i = 0; i < n; ++i)
    for (const Vec2& p : quads[i].position) sum += p;
  return n ? sum / float(4 * n) : Vec2{};
}

struct FillCase {
  const char* name;
  bool radial;
  Origin origin;
  bool clockwise;
  float amount;
  float area;   // share of the rectangle
  Vec2 centre;  // rough place of the covered part, relative to the rectangle's centre (sign only)
};

class FillGeometryTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillGeometryTest, CoversTheRightShareInTheRightPlace) {
  const FillCase& c = GetParam();
  const Rect rect{100, 200, 400, 400};
  SpriteQuad quads[FillGeometry::kMaxQuads];
  int n = c.radial ? FillGeometry::Radial360(rect, {0, 0}, {1, 1}, c.amount, c.origin, c.clockwise, quads)
                   : FillGeometry::Horizontal(rect, {0, 0}, {1, 1}, c.amount, c.origin, quads);
  ASSERT_LE(n, FillGeometry::kMaxQuads);
  EXPECT_NEAR(Area(quads, n) / (rect.width * rect.height), c.area, 1e-4f);
  if (c.centre.x != 0 || c.centre.y != 0) {
    Vec2 m = MeanOfCorners(quads, n) - rect.Center();
    EXPECT_GT(m.x * c.centre.x, 0) << m.x;
    if (c.centre.y != 0) {
      EXPECT_GT(m.y * c.centre.y, 0) << m.y;
    }
  }
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < 4; ++k) {
      EXPECT_TRUE((Rect{rect.x - 1e-3f, rect.y - 1e-3f, rect.width + 2e-3f, rect.height + 2e-3f}.Contains(quads[i].position[k])));
      // Texture coordinates follow the position (uv0 top-left, uv1 bottom-right).
      EXPECT_NEAR(quads[i].uv[k].x, (quads[i].position[k].x - rect.x) / rect.width, 1e-5f);
      EXPECT_NEAR(quads[i].uv[k].y, 1 - (quads[i].position[k].y - rect.y) / rect.height, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillGeometryTest,
    ::testing::Values(FillCase{"HorizontalEmpty", false, Origin::Left, false, 0, 0, {0, 0}},
                      FillCase{"HorizontalQuarterFromLeft", false, Origin::Left, false, 0.25f, 0.25f, {-1, 0}},
                      FillCase{"HorizontalQuarterFromRight", false, Origin::Right, false, 0.25f, 0.25f, {1, 0}},
                      FillCase{"HorizontalFull", false, Origin::Left, false, 1, 1, {0, 0}},
                      FillCase{"RadialEmpty", true, Origin::Top, true, 0, 0, {0, 0}},
                      FillCase{"RadialQuarterClockwiseFromTop", true, Origin::Top, true, 0.25f, 0.25f, {1, 1}},
                      FillCase{"RadialQuarterCounterClockwiseFromTop", true, Origin::Top, false, 0.25f, 0.25f, {-1, 1}},
                      FillCase{"RadialQuarterClockwiseFromBottom", true, Origin::Bottom, true, 0.25f, 0.25f, {-1, -1}},
                      FillCase{"RadialEighthFromRight", true, Origin::Right, false, 0.125f, 0.125f, {1, 1}},
                      FillCase{"RadialFiveEighths", true, Origin::Top, true, 0.625f, 0.625f, {0, 0}},
                      FillCase{"RadialFullFromLeft", true, Origin::Left, true, 1, 1, {0, 0}},
                      FillCase{"RadialOverfullClamps", true, Origin::Top, true, 1.5f, 1, {0, 0}}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

TEST(FillGeometryShape, RadialFillOfAWideRectangleSweepsByAngleNotArea) {
  // A quarter turn from the top of a 2:1 rectangle covers its top-right quarter exactly.
  SpriteQuad quads[FillGeometry::kMaxQuads];
  int n = FillGeometry::Radial360({0, 0, 200, 100}, {0, 0}, {1, 1}, 0.25f, Origin::Top, true, quads);
  EXPECT_NEAR(Area(quads, n), 5000, 0.5f);
  // An eighth: the ray at 45 degrees meets the top edge 50 to the right of the centre.
  n = FillGeometry::Radial360({0, 0, 200, 100}, {0, 0}, {1, 1}, 0.125f, Origin::Top, true, quads);
  EXPECT_NEAR(Area(quads, n), 1250, 0.5f);
}

}  // namespace
}  // namespace rw
