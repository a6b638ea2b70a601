#include "geometry/initial_track.h"

#include <algorithm>

#include "geometry/position_record.h"
#include "geometry/position_step.h"

namespace orvek {

void buildInitialTrack(TrackTable& table, int pointCount, float startLatitude,
                       float startLongitude, float trueBearing, PositionRecord* record) {
  table(WithDecrement, LAT, 1) = startLatitude;
  table(WithDecrement, LONG, 1) = startLongitude;
  table(WithDecrement, Thdg, 1) = trueBearing;

  // Each point is placed from the one before it, so the rounding builds up
  // along the track in this order.  The count never exceeds the table.
  const int lastPoint = std::min(pointCount, MAX_POINTS);
  for (int p = 2; p <= lastPoint; ++p) continueStraightFromPreviousPoint(table, p, record);
}

void continueStraightFromPreviousPoint(TrackTable& table, int p, PositionRecord* record) {
  const float stepFeet = table(WithDecrement, TRK, p) - table(WithDecrement, TRK, p - 1);
  const float fromLat = table(WithDecrement, LAT, p - 1);
  const float fromLon = table(WithDecrement, LONG, p - 1);
  const float headingDeg = table(WithDecrement, Thdg, p - 1);
  const GeoPosition next = positionStep(fromLat, fromLon, headingDeg, stepFeet, 0.0f);
  recordPositionStep(record, fromLat, fromLon, headingDeg, stepFeet, 0.0f, next);
  table(WithDecrement, LAT, p) = next.lat;
  table(WithDecrement, LONG, p) = next.lon;
  table(WithDecrement, Thdg, p) = table(WithDecrement, Thdg, p - 1);
}

}  // namespace orvek
