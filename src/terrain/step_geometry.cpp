#include "terrain/step_geometry.h"

#include "plane/convex_hull.h"

namespace orvek::terrain_scan {

namespace {

// The convex hull of a few places, counter-clockwise in longitude/latitude;
// longitudes are taken around the first place so that a hull across the
// 180th meridian stays whole.
std::vector<AreaCorner> convexHull(std::vector<AreaCorner> corners) {
  if (corners.empty()) return corners;
  const double reference = corners[0].longitudeDeg;
  for (AreaCorner& corner : corners) {
    corner.longitudeDeg = reference + wrappedLongitudeDeg(corner.longitudeDeg - reference);
  }
  return convexHullOf(corners, [](const AreaCorner& corner) {
    return PlanePoint{corner.longitudeDeg, corner.latitudeDeg};
  });
}

}  // namespace

std::vector<StepCorner> areaCorners(const TerrainRoutePoint& from, const TerrainRoutePoint& to,
                                    bool splayOn) {
  if (!splayOn) return {{from.latDeg, from.lonDeg, 0}, {to.latDeg, to.lonDeg, 1}};
  return {{from.leftLatDeg, from.leftLonDeg, 0},
          {to.leftLatDeg, to.leftLonDeg, 1},
          {to.rightLatDeg, to.rightLonDeg, 1},
          {from.rightLatDeg, from.rightLonDeg, 0}};
}

// The area as drawn: the convex hull of its corners at the clearance plane
// over each, longitudes in [-180, 180).
std::vector<AreaCorner> areaOutline(const std::vector<StepCorner>& corners, double fromFeet,
                                    double toFeet, double requiredFeet) {
  std::vector<AreaCorner> area;
  for (const StepCorner& corner : corners) {
    const double pathFeet = corner.point == 0 ? fromFeet : toFeet;
    area.push_back({corner.latDeg, corner.lonDeg, pathFeet - requiredFeet});
  }
  std::vector<AreaCorner> outline = convexHull(area);
  for (AreaCorner& corner : outline) corner.longitudeDeg = wrappedLongitudeDeg(corner.longitudeDeg);
  return outline;
}

std::vector<AreaCorner> corridorOutline(const std::vector<CorridorPiece>& pieces, double fromFeet,
                                        double toFeet, double requiredFeet) {
  std::vector<AreaCorner> area;
  for (const CorridorPiece& piece : pieces) {
    for (const CorridorCorner& corner : piece.polygon) {
      const double pathFeet =
          pathAltitudeFeet(fromFeet, toFeet, clampedFraction(corner.alongFraction));
      area.push_back({corner.latDeg, corner.lonDeg, pathFeet - requiredFeet});
    }
  }
  std::vector<AreaCorner> outline = convexHull(area);
  for (AreaCorner& corner : outline) corner.longitudeDeg = wrappedLongitudeDeg(corner.longitudeDeg);
  return outline;
}

}  // namespace orvek::terrain_scan
