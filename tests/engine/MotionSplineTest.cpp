// Constant-speed spline (uniform speed, ends) and the maths helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ConstantSpeedSpline.h"
#include "engine/MathUtil.h"

namespace rw {
namespace {

// Samples the spline the way a mover would, by asking for points at ratios, and checks the
// spacing, the clamped ends and the control point list. Ring supplies closed node lists to the
// speed test, which walks each path in equal ratio steps and compares every step with the mean.
// The later tests need no spline: they pin down the edge cases of the maths helpers.
std::vector<Vec3> Ring(int nodes, float rx, float ry) {
  std::vector<Vec3> points;
  for (int i = 0; i <= nodes; ++i) {
    // The modulo brings the last index back to angle 0, so the closing node equals the first
    // exactly; the sine of a rounded full turn would leave a tiny gap.
    const float a = 6.2831853f * (i % nodes) / nodes;
    points.push_back({rx * std::cos(a), ry * std::sin(a), 0});
  }
  return points;  // closed: the last node is the first
}

TEST(MotionSpline, LinearRatioMovesAtConstantSpeed) {
  const struct {
    const char* name;
    std::vector<Vec3> nodes;
  } paths[] = {
      {"two nodes", {{0, 0, 0}, {5, 2, 0}}},
      {"round ring", Ring(24, 4.5f, 4.5f)},
      {"oval ring of few nodes", Ring(6, 4.8f, 8.f)},
      {"square corners", {{-4, -4, 0}, {4, -4, 0}, {4, 4, 0}, {-4, 4, 0}, {-4, -4, 0}}},
      {"uneven sections", {{0, 0, 0}, {1, 0, 0}, {6, 1, 0}, {6.5f, 2, 0}, {2, 7, 0}, {0, 0, 0}}},
  };
  constexpr int kSteps = 3000;
  for (const auto& path : paths) {
    SCOPED_TRACE(path.name);
    const ConstantSpeedSpline spline(path.nodes);
    std::vector<float> steps;
    Vec3 previous = spline.point(0);
    for (int i = 1; i <= kSteps; ++i) {
      const Vec3 p = spline.point(static_cast<float>(i) / kSteps);
      steps.push_back((p - previous).Length());
      previous = p;
    }
    const float mean = spline.Length() / kSteps;
    // Equal ratio steps must cover equal distance, within 1%, however unevenly the nodes are
    // spaced.
    for (float step : steps) ASSERT_NEAR(step / mean, 1.f, 0.01f);
  }
}

TEST(MotionSpline, RatioOutsideZeroToOneGivesTheEndNodes) {
  const std::vector<Vec3> nodes{{1, 1, 3}, {4, 5, 3}, {8, 1, 3}};
  const ConstantSpeedSpline spline(nodes);
  const std::pair<float, Vec3> cases[] = {{0, nodes[0]}, {-0.5f, nodes[0]}, {1, nodes[2]}, {1.5f, nodes[2]}};
  for (const auto& [ratio, expected] : cases) EXPECT_EQ(spline.point(ratio), expected) << ratio;
  // With one node there is no section to measure, so a ratio in the middle still gives that node;
  // with none the result is the zero vector.
  EXPECT_EQ(ConstantSpeedSpline(std::vector<Vec3>{{2, 2, 0}}).point(0.5f), (Vec3{2, 2, 0}));
  EXPECT_EQ(ConstantSpeedSpline().point(0.5f), Vec3{});
}

TEST(MotionSpline, EndSectionsRepeatTheEndNodes) {
  const std::vector<Vec3> nodes{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  const ConstantSpeedSpline spline(nodes);
  // Three nodes become five control points, so the first and last sections also have a neighbour
  // on each side.
  const std::vector<Vec3> expected{nodes[0], nodes[0], nodes[1], nodes[2], nodes[2]};
  EXPECT_EQ(spline.ControlPoints(), expected);
}

TEST(MotionMathUtil, ApproximatelyIsStrict) {
  const struct {
    float a, b, capacity;
    bool expected;
  } cases[] = {{1, 1, 0, false}, {1, 1, 1e-6f, true}, {1, 1.5f, 0.5f, false}, {1, 1.4f, 0.5f, true}, {1, 1.4f, -0.5f, true}};
  // A difference equal to the capacity fails, as 0.5 against 0.5 does, and so does 0 against 0.
  // The sign of the capacity is ignored: 0.4 passes against -0.5.
  for (const auto& c : cases) EXPECT_EQ(MathUtil::Approximately(c.a, c.b, c.capacity), c.expected) << c.a << " " << c.b << " " << c.capacity;
}

TEST(MotionMathUtil, LineMeetsPlane) {
  EXPECT_EQ(MathUtil::xy(Vec3{1, 2, 3}), (Vec2{1, 2}));
  // A ray from a camera at z = -10 looking along +z meets the z = 0 plane at its x and y.
  const Vec3 hit = MathUtil::IntersectionBetweenVectorAndPlace({0, 0, 1}, {0, 0, 0}, {3, 4, -10}, {0, 0, 2});
  EXPECT_EQ(hit, (Vec3{3, 4, 0}));
  // The arguments are plane normal, plane point, ray start and ray direction. From the origin
  // along (1, 1, 0) the plane y = 2 is met after two lengths of the direction, at (2, 2, 0).
  const Vec3 slanted = MathUtil::IntersectionBetweenVectorAndPlace({0, 1, 0}, {0, 2, 0}, {0, 0, 0}, {1, 1, 0});
  EXPECT_EQ(slanted, (Vec3{2, 2, 0}));
}

}  // namespace
}  // namespace rw
