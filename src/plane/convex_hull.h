// The convex hull of a few points of a plane.
#pragma once

#include <cstddef>
#include <vector>

namespace orvek {

struct PlanePoint {
  double x = 0.0;
  double y = 0.0;
};

// The corners of the convex hull of the points (Andrew's monotone chain), as
// indices into `points`, counter-clockwise (x to the right, y up) from the
// point of least x (of least y among equal x).  Of equal points the first
// given counts; points on an edge of the hull are not corners.  One or two
// distinct points give their indices in that order; none gives none.
std::vector<std::size_t> convexHullCorners(const std::vector<PlanePoint>& points);

// The convex hull of points of any kind, as those points, in the order of
// convexHullCorners: toPlane(point) places each one on the plane.
template <class Point, class ToPlane>
std::vector<Point> convexHullOf(const std::vector<Point>& points, ToPlane toPlane) {
  std::vector<PlanePoint> plane;
  plane.reserve(points.size());
  for (const Point& point : points) plane.push_back(toPlane(point));
  std::vector<Point> hull;
  for (const std::size_t corner : convexHullCorners(plane)) hull.push_back(points[corner]);
  return hull;
}

}  // namespace orvek
