#include "geometry/position_record.h"

#include <algorithm>

namespace orvek {

namespace {

// The record of the route this thread computes, or null.
thread_local PositionRecord* activeRecord = nullptr;

}  // namespace

PositionRecording::PositionRecording(PositionRecord* record) : previous_(activeRecord) {
  activeRecord = record;
}

PositionRecording::~PositionRecording() { activeRecord = previous_; }

void recordPositionStep(float fromLatDeg, float fromLonDeg, float headingDeg,
                        float alongFeet, float crossFeet, GeoPosition to) {
  if (!activeRecord) return;
  activeRecord->steps.push_back(
      {fromLatDeg, fromLonDeg, headingDeg, alongFeet, crossFeet, to.lat, to.lon});
}

void recordUndriftedMainPath(const TrackTable& table, int pointCount) {
  if (!activeRecord) return;
  std::vector<GeoPosition>& path = activeRecord->undriftedMainPath;
  path.clear();
  const int lastPoint = std::min(pointCount, MAX_POINTS);
  for (int p = 1; p <= lastPoint; ++p) {
    path.push_back({table(WithDecrement, LAT, p), table(WithDecrement, LONG, p)});
  }
}

}  // namespace orvek
