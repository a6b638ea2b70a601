// Small track tables for the profile tests: planned points of the main path,
// laid one after another along their headings, with variant 4 the copy the
// run driver takes before the vertical corrections.
#pragma once

#include <cmath>
#include <vector>

#include "geometry/position_step.h"
#include "model/track_table.h"

namespace orvek::test {

struct PlannedPoint {
  float trackFeet;
  float altitudeFeet;
  float timeMinutes;
  float headingDeg;
};

// Point 1 stands at (startLat, startLon); every later point is placed from
// the one before along its own heading by the difference of track distance.
inline TrackTable plannedTable(const std::vector<PlannedPoint>& points,
                               float startLat = 0.0f, float startLon = 0.0f) {
  TrackTable table;
  table.reset();
  const int count = static_cast<int>(points.size());
  for (int p = 1; p <= count; ++p) {
    const PlannedPoint& point = points[p - 1];
    table(WithDecrement, TRK, p) = point.trackFeet;
    table(WithDecrement, Palt, p) = point.altitudeFeet;
    table(WithDecrement, Time, p) = point.timeMinutes;
    table(WithDecrement, Thdg, p) = point.headingDeg;
    if (p == 1) {
      table(WithDecrement, LAT, p) = startLat;
      table(WithDecrement, LONG, p) = startLon;
    } else {
      const GeoPosition at = positionStep(
          table(WithDecrement, LAT, p - 1), table(WithDecrement, LONG, p - 1),
          point.headingDeg, point.trackFeet - points[p - 2].trackFeet, 0.0f);
      table(WithDecrement, LAT, p) = at.lat;
      table(WithDecrement, LONG, p) = at.lon;
    }
  }
  table.copyMainPathToWithoutDecrement(count);
  return table;
}

inline bool allFinite(const TrackTable& table, int variant, int pointCount) {
  for (int p = 1; p <= pointCount; ++p) {
    for (int q = LAT; q <= Time; ++q) {
      if (!std::isfinite(table(variant, q, p))) return false;
    }
  }
  return true;
}

}  // namespace orvek::test
