/*
 * Sorts the distinct points by x then y, then builds the lower chain left to right and the upper
 * chain right to left in one buffer used as a stack. Each chain pops its top while the top two and
 * the candidate fail to turn counter-clockwise.
 */
#include "plane/convex_hull.h"

#include <algorithm>
#include <numeric>

namespace orvek {

namespace {

// Positive when o, a, b turn counter-clockwise, 0 when they are in a line.
double turn(const PlanePoint& o, const PlanePoint& a, const PlanePoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

bool samePoint(const PlanePoint& a, const PlanePoint& b) { return a.x == b.x && a.y == b.y; }

// The indices of the distinct points, by x then y; of equal points the first.
std::vector<std::size_t> sortedDistinct(const std::vector<PlanePoint>& points) {
  std::vector<std::size_t> order(points.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Stable, so equal points keep their input order and unique below keeps the first given index.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return points[a].x < points[b].x || (points[a].x == points[b].x && points[a].y < points[b].y);
  });
  order.erase(std::unique(order.begin(), order.end(),
                          [&](std::size_t a, std::size_t b) {
                            return samePoint(points[a], points[b]);
                          }),
              order.end());
  return order;
}

}  // namespace

std::vector<std::size_t> convexHullCorners(const std::vector<PlanePoint>& points) {
  const std::vector<std::size_t> order = sortedDistinct(points);
  if (order.size() < 3) return order;
  // Each chain holds at most every point, so twice the count is enough.
  std::vector<std::size_t> hull(2 * order.size());
  std::size_t k = 0;
  auto turnsRightOrStraight = [&](std::size_t candidate) {
    return turn(points[hull[k - 2]], points[hull[k - 1]], points[candidate]) <= 0.0;
  };
  for (const std::size_t i : order) {
    while (k >= 2 && turnsRightOrStraight(i)) --k;
    hull[k++] = i;
  }
  // The upper chain starts at the second-last sorted point. lowerSize keeps the lower chain, its
  // rightmost point included, from being popped.
  for (std::size_t j = order.size() - 1, lowerSize = k + 1; j-- > 0;) {
    while (k >= lowerSize && turnsRightOrStraight(order[j])) --k;
    hull[k++] = order[j];
  }
  // The last push is order[0] again, which closes the loop, so it is dropped.
  hull.resize(k - 1);
  return hull;
}

}  // namespace orvek
