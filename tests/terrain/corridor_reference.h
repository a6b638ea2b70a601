// An independent reference for the corridor of --corridor on a WGS 84
// longitude/latitude model: every cell near a step measured on its own, the
// least distance from its square to the step's rhumb line on the specified
// sphere (radius 10,800/pi nm) found by sampling both and refining the
// nearest samples.  A cell within the width is inside, one beyond 1.01 x
// the width outside, one in between may go either way: the reference gives
// the figures of the cells that must be checked and of those that may be.
#pragma once

#include <algorithm>
#include <cmath>

#include "terrain_reference.h"

namespace orvek::testing {

inline constexpr double SPHERE_RADIUS_NM = 10800.0 / M_PI;

// Great-circle distance on the sphere, in nautical miles (haversine).
inline double sphereDistanceNm(double lat1, double lon1, double lat2, double lon2) {
  const double k = M_PI / 180.0;
  const double a = std::sin((lat2 - lat1) * k / 2.0);
  const double b = std::sin((lon2 - lon1) * k / 2.0);
  const double h = a * a + std::cos(lat1 * k) * std::cos(lat2 * k) * b * b;
  return 2.0 * SPHERE_RADIUS_NM * std::asin(std::min(1.0, std::sqrt(h)));
}

// The point at fraction t of the rhumb line from `from` to `to` on the
// sphere: the latitude moves evenly, the longitude with the Mercator
// ordinate (a rhumb line is straight on Mercator's chart).
inline void rhumbPointAt(const ReferencePoint& from, const ReferencePoint& to, double t,
                         double& lat, double& lon) {
  const auto mercator = [](double deg) { return std::log(std::tan(M_PI / 4 + deg * M_PI / 360)); };
  lat = from.lat + t * (to.lat - from.lat);
  const double ya = mercator(from.lat), yb = mercator(to.lat);
  const double share = std::fabs(yb - ya) < 1e-12 ? t : (mercator(lat) - ya) / (yb - ya);
  lon = from.lon + share * (to.lon - from.lon);
}

// The least of f over [0, 1]: `samples` + 1 samples, then thirds taken
// around the best one `rounds` times.
template <typename Function>
double leastOverUnit(const Function& f, int samples = 16, int rounds = 30) {
  double best = INFINITY, at = 0.0;
  for (int i = 0; i <= samples; ++i) {
    const double v = f(i / double(samples));
    if (v < best) best = v, at = i / double(samples);
  }
  double low = std::max(0.0, at - 1.0 / samples), high = std::min(1.0, at + 1.0 / samples);
  for (int i = 0; i < rounds; ++i) {
    const double a = low + (high - low) / 3.0, b = high - (high - low) / 3.0;
    if (f(a) < f(b)) high = b; else low = a;
  }
  return std::min(best, f((low + high) / 2.0));
}

inline double distanceToStepNm(const ReferencePoint& from, const ReferencePoint& to, double lat,
                               double lon) {
  return leastOverUnit([&](double t) {
    double pLat = 0.0, pLon = 0.0;
    rhumbPointAt(from, to, t, pLat, pLon);
    return sphereDistanceNm(lat, lon, pLat, pLon);
  });
}

struct ReferenceCorridorStep {
  long mustCells = 0, mayCells = 0, mustNoData = 0, mayNoData = 0;
  double mustLeast = INFINITY, mayLeast = INFINITY;
  double mustHighest = -INFINITY, mayHighest = -INFINITY;
};

// Step n of the route with a corridor of widthNm over an EPSG:4326 model.
inline ReferenceCorridorStep referenceCorridorStep(const SmoothModel& model,
                                                   const std::vector<ReferencePoint>& route,
                                                   int n, double widthNm) {
  const ReferencePoint& from = route[static_cast<std::size_t>(n - 1)];
  const ReferencePoint& to = route[static_cast<std::size_t>(n)];
  const ModelGrid& g = model.grid;
  const double reachLat = 1.02 * widthNm / 60.0;
  const double reachLon = reachLat / std::cos(std::max(std::fabs(from.lat), std::fabs(to.lat)) *
                                              M_PI / 180.0 + reachLat * M_PI / 180.0);
  const int firstColumn =
      static_cast<int>(std::floor((std::min(from.lon, to.lon) - reachLon - g.west) / g.cellWidth));
  const int lastColumn =
      static_cast<int>(std::floor((std::max(from.lon, to.lon) + reachLon - g.west) / g.cellWidth));
  const int firstRow =
      static_cast<int>(std::floor((g.north - std::max(from.lat, to.lat) - reachLat) / g.cellHeight));
  const int lastRow =
      static_cast<int>(std::floor((g.north - std::min(from.lat, to.lat) + reachLat) / g.cellHeight));
  ReferenceCorridorStep step;
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstColumn; c <= lastColumn; ++c) {
      const double west = g.west + c * g.cellWidth, east = west + g.cellWidth;
      const double north = g.north - r * g.cellHeight, south = north - g.cellHeight;
      const double centreLat = (north + south) / 2.0, centreLon = (west + east) / 2.0;
      const double centre = distanceToStepNm(from, to, centreLat, centreLon);
      double halfDiagonal = 0.0;
      for (const double lat : {north, south}) {
        for (const double lon : {west, east}) {
          halfDiagonal = std::max(halfDiagonal, sphereDistanceNm(centreLat, centreLon, lat, lon));
        }
      }
      if (centre - halfDiagonal > 1.01 * widthNm) continue;
      // The centre and the corners bound the square's distance from above;
      // its outline is searched only when they leave the cell's class open.
      double distance = centre;
      for (const double lat : {north, south}) {
        for (const double lon : {west, east}) {
          if (distance > widthNm) distance = std::min(distance, distanceToStepNm(from, to, lat, lon));
        }
      }
      const bool mayBeWithinWidth = centre - halfDiagonal <= widthNm;
      if ((distance > widthNm && mayBeWithinWidth) || distance > 1.01 * widthNm) {
        // The square's nearest point lies on its outline: each side in turn.
        const double sides[4][4] = {{north, west, north, east}, {south, west, south, east},
                                    {north, west, south, west}, {north, east, south, east}};
        for (const auto& side : sides) {
          distance = std::min(distance, leastOverUnit([&](double s) {
            return distanceToStepNm(from, to, side[0] + s * (side[2] - side[0]),
                                    side[1] + s * (side[3] - side[1]));
          }, 8, 20));
        }
      }
      if (distance > 1.01 * widthNm) continue;
      const bool must = distance <= widthNm;
      const bool inside = c >= 0 && c < g.columns && r >= 0 && r < g.rows;
      const bool noData = !inside || model.height(c, r) == NODATA;
      step.mayCells += 1;
      step.mustCells += must;
      if (noData) {
        step.mayNoData += 1;
        step.mustNoData += must;
        continue;
      }
      const double terrainFeet = model.height(c, r) / 0.3048;
      double path = INFINITY;
      for (const double lat : {north, south}) {
        for (const double lon : {west, east}) path = std::min(path, pathAtPlace(from, to, lat, lon));
      }
      step.mayLeast = std::min(step.mayLeast, path - terrainFeet);
      step.mayHighest = std::max(step.mayHighest, terrainFeet);
      if (must) {
        step.mustLeast = std::min(step.mustLeast, path - terrainFeet);
        step.mustHighest = std::max(step.mustHighest, terrainFeet);
      }
    }
  }
  return step;
}

}  // namespace orvek::testing
