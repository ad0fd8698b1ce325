// The path rule: control points, points along a path and the direction angle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/world/EntityPlacerBelongPath.h"
#include "game/world/ScenePath.h"

namespace rw {
namespace {

// Checks the curve that runs through a list of nodes: PathControlPoints adds one extra point at
// either end, PathPointOnControlPoints evaluates the result at a percent from 0 to 1, and
// ToPathDeg2D turns nearby points into a heading. PathPoint does the first two steps in one call.
// The extra points depend on whether the first and last node coincide, so an open and a closed
// sample path are shared by the tests. Vectors are compared per axis within a tolerance, since the
// curve is computed in floats.
void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// The constant z of 2 shows that depth is carried through the curve and not dropped.
const std::vector<Vec3> kOpen{{0, 0, 2}, {3, 1, 2}, {4, 5, 2}, {1, 7, 2}};
// A path is closed by repeating its first node at the end: five nodes, four sections.
const std::vector<Vec3> kClosed{{0, -4, 0}, {4, 0, 0}, {0, 4, 0}, {-4, 0, 0}, {0, -4, 0}};

TEST(PathRule, TwoNodesMakeAStraightSegmentCoveredLinearly) {
  const Vec3 n0{1, 2, 0}, n1{5, -2, 1};
  const std::vector<Vec3> nodes{n0, n1};
  // The extra points mirror the neighbour through the end node, here {-3, 6, -1} and {9, -6, 2}.
  // All four points are then evenly spaced on one line, which is why the curve becomes linear,
  // even for t outside 0 to 1.
  EXPECT_EQ(PathControlPoints(nodes), (std::vector<Vec3>{n0 * 2 - n1, n0, n1, n1 * 2 - n0}));
  for (float t : {-0.5f, 0.f, 0.25f, 0.5f, 0.9f, 1.f, 1.5f}) {
    SCOPED_TRACE(t);
    ExpectNear(PathPoint(nodes, t), n0 + (n1 - n0) * t);
  }
}

TEST(PathRule, PercentAtEachNodeGivesThatNode) {
  const ScenePath scenePaths[] = {ScenePath(kOpen), ScenePath(kClosed)};
  for (const ScenePath& path : scenePaths) {
    const auto& nodes = path.Nodes();
    const auto c = PathControlPoints(nodes);
    ASSERT_EQ(c.size(), nodes.size() + 2);
    for (size_t j = 0; j < nodes.size(); ++j) {
      SCOPED_TRACE(j);
      // Sections share the percent equally whatever their length: with four nodes, j = 1 gives 1/3
      // and must land on {3, 1, 2}.
      ExpectNear(PathPointOnControlPoints(c, static_cast<float>(j) / (nodes.size() - 1)), nodes[j]);
    }
  }
}

TEST(PathRule, ClosedPathWrapsAndKeepsItsTangentThroughTheJoint) {
  const auto c = PathControlPoints(kClosed);
  // On a closed path the extra points are the real neighbours across the joint, {-4, 0, 0} and {4,
  // 0, 0}, instead of mirrored ones.
  EXPECT_EQ(c.front(), kClosed[kClosed.size() - 2]);
  EXPECT_EQ(c.back(), kClosed[1]);
  // Central differences of the first section at 0 and of the last section at 1.
  constexpr float eps = 1e-3f;
  const auto slope = [&](float t) {
    return (PathPointOnControlPoints(c, t + eps) - PathPointOnControlPoints(c, t - eps)) / (2 * eps);
  };
  ExpectNear(slope(0), slope(1), 1e-2f);
  // The tangent at a node is half the span between its neighbours per section; times four sections
  // per unit of percent that is {16, 0, 0}.
  ExpectNear(slope(0), (kClosed[1] - kClosed[kClosed.size() - 2]) * 0.5f * 4.f, 1e-2f);

  // "The same point" is a squared distance below 1e-10.
  const struct {
    float gap;
    bool closed;
  } joints[] = {{0, true}, {5e-6f, true}, {1e-4f, false}};
  // Squared, 5e-6 gives 2.5e-11 and still counts as closed, while 1e-4 gives 1e-8 and does not.
  // The open case mirrors the front point to {-4, -8, 0}, so it differs from the second last node.
  for (const auto& joint : joints) {
    auto nodes = kClosed;
    nodes.back().x += joint.gap;
    EXPECT_EQ(PathControlPoints(nodes).front() == nodes[nodes.size() - 2], joint.closed) << joint.gap;
  }
}

TEST(PathRule, DirectionAngleUsesOneSidedDifferencesAtTheEnds) {
  // At an end, the sample that would fall outside the path is replaced by the end itself. A
  // negative offset swaps the two samples, which turns the heading by half a circle. Angles are in
  // radians.
  const auto c = PathControlPoints(kOpen);
  const auto angle = [](Vec3 d) { return std::atan2(d.y, d.x); };
  const auto at = [&](float p) { return PathPointOnControlPoints(c, p); };
  constexpr float off = 1e-4f;
  const struct {
    const char* name;
    float percent, offset, expected;
  } cases[] = {
      {"start, forward", 0, off, angle(at(off) - at(0))},
      {"negative percent counts as start", -0.5f, off, angle(at(off) - at(0))},
      {"start, backward", 0, -off, angle(at(0) - at(off))},
      {"end, forward", 1, off, angle(at(1) - at(1 - off))},
      {"end, backward", 1, -off, angle(at(1 - off) - at(1))},
      {"middle, forward", 0.5f, off, angle(at(0.5f + off) - at(0.5f - off))},
      {"middle, backward", 0.5f, -off, angle(at(0.5f - off) - at(0.5f + off))},
  };
  for (const auto& k : cases) {
    EXPECT_FLOAT_EQ(EntityPlacerBelongPath::ToPathDeg2D(c, k.percent, k.offset), k.expected) << k.name;
  }
  // Along +y the path faces a quarter turn; backwards the opposite way.
  const auto up = PathControlPoints(std::vector<Vec3>{{0, 0, 0}, {0, 10, 0}});
  EXPECT_NEAR(EntityPlacerBelongPath::ToPathDeg2D(up, 0.3f, off), 1.5707963f, 1e-4f);
  EXPECT_NEAR(EntityPlacerBelongPath::ToPathDeg2D(up, 0.3f, -off), -1.5707963f, 1e-4f);
}

TEST(PathRule, TooFewNodesWarnAndStayOnThePath) {
  std::vector<std::string> warnings;
  Log::SetStderrEnabled(false);
  // The listener writes to a local vector, so it is removed below before that vector goes away.
  Log::SetListener([&](Log::Level, std::string_view text) { warnings.emplace_back(text); });
  EXPECT_EQ(PathPoint(std::vector<Vec3>{{3, 4, 5}}, 0.5f), (Vec3{3, 4, 5}));
  EXPECT_EQ(PathPoint(std::vector<Vec3>{}, 0.5f), Vec3{});
  Log::SetListener(nullptr);
  Log::SetStderrEnabled(true);
  // One warning per call: a lone node is returned as it is, and an empty list gives the zero
  // vector.
  EXPECT_EQ(warnings, (std::vector<std::string>(2, "A path needs at least 2 nodes.")));
}

}  // namespace
}  // namespace rw
