#include "geometry/position_record.h"

#include <algorithm>

namespace orvek {

void recordPositionStep(PositionRecord* record, float fromLatDeg, float fromLonDeg,
                        float headingDeg, float alongFeet, float crossFeet, GeoPosition to) {
  if (!record) return;
  record->steps.push_back(
      {fromLatDeg, fromLonDeg, headingDeg, alongFeet, crossFeet, to.lat, to.lon});
}

void recordUndriftedMainPath(PositionRecord* record, const TrackTable& table, int pointCount) {
  if (!record) return;
  std::vector<GeoPosition>& path = record->undriftedMainPath;
  path.clear();
  const int lastPoint = std::min(pointCount, MAX_POINTS);
  for (int p = 1; p <= lastPoint; ++p) {
    path.push_back({table(WithDecrement, LAT, p), table(WithDecrement, LONG, p)});
  }
}

}  // namespace orvek
