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

}  // namespace orvek
