#include "plane/convex_hull.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace orvek {
namespace {

// Hand-worked hulls: the corners' indices counter-clockwise from the point
// of least x (least y among equal x).
struct HullCase {
  const char* name;
  std::vector<PlanePoint> points;
  std::vector<std::size_t> corners;
};

TEST(ConvexHull, CornersCounterClockwise) {
  const std::vector<HullCase> cases = {
      {"none", {}, {}},
      {"one point", {{2, 3}}, {0}},
      {"two points, sorted by x", {{5, 1}, {2, 3}}, {1, 0}},
      {"two equal points: the first counts", {{1, 1}, {1, 1}}, {0}},
      {"square given clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 3, 2, 1}},
      {"square with its centre inside", {{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}}, {0, 1, 3, 4}},
      {"a point on an edge is no corner", {{0, 0}, {1, 0}, {2, 0}, {1, 2}}, {0, 2, 3}},
      {"points in a line: its two ends", {{3, 3}, {1, 1}, {2, 2}}, {1, 0}},
      {"equal x: least y first", {{0, 2}, {0, 0}, {1, 1}}, {1, 2, 0}},
      {"a repeated corner: the first given", {{0, 0}, {4, 0}, {0, 0}, {0, 4}}, {0, 1, 3}},
      {"splay area of a step", {{-1, 0}, {-1, 10}, {1, 10}, {1, 0}}, {0, 3, 2, 1}},
  };
  for (const HullCase& c : cases) {
    EXPECT_EQ(convexHullCorners(c.points), c.corners) << c.name;
  }
}

}  // namespace
}  // namespace orvek
