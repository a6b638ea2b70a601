// A record of how the main path's positions were made, for whoever wants to
// lay the same route on another earth model: every call that placed a table
// position (the initial track, the turn-start points, the arc steps, the
// straight legs after a turn, the floor test's moves), in the order made,
// and the positions just before the wind moved them.
//
// The computation takes the record as a parameter (null when none is kept)
// and hands it down to every call that places a position, so that routes
// computed in several threads at once each fill their own.
#pragma once

#include <vector>

#include "geometry/position_step.h"
#include "model/track_table.h"

namespace orvek {

// One call that placed a position: from (fromLatDeg, fromLonDeg) alongFeet
// along headingDeg, then crossFeet square to its right, to (toLatDeg,
// toLonDeg), all as the call had them.
struct RecordedPositionStep {
  float fromLatDeg;
  float fromLonDeg;
  float headingDeg;
  float alongFeet;
  float crossFeet;
  float toLatDeg;
  float toLonDeg;
};

struct PositionRecord {
  std::vector<RecordedPositionStep> steps;
  // Points 1 to pointCount of the main path as they stood just before the
  // wind drift; empty when the run did not get that far.
  std::vector<GeoPosition> undriftedMainPath;
};

// Adds one call to `record`; nothing when it is null.
void recordPositionStep(PositionRecord* record, float fromLatDeg, float fromLonDeg,
                        float headingDeg, float alongFeet, float crossFeet, GeoPosition to);

// Keeps points 1 to pointCount of the main path before the wind moves them
// in `record`; nothing when it is null.
void recordUndriftedMainPath(PositionRecord* record, const TrackTable& table, int pointCount);

}  // namespace orvek
