// A record of how the main path's positions were made, for whoever wants to
// lay the same route on another earth model: every call that placed a table
// position (the initial track, the turn-start points, the arc steps, the
// straight legs after a turn, the floor test's moves), in the order made,
// and the positions just before the wind moved them.
//
// Nothing is recorded unless a PositionRecording is alive on the calling
// thread; each thread records into its own record, so routes computed in
// several threads at once keep apart.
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

// While alive, the calls of this thread are recorded into `record` (none
// when it is null); the recording that was active before comes back when it
// ends.
class PositionRecording {
 public:
  explicit PositionRecording(PositionRecord* record);
  ~PositionRecording();
  PositionRecording(const PositionRecording&) = delete;
  PositionRecording& operator=(const PositionRecording&) = delete;

 private:
  PositionRecord* previous_;
};

// Adds one call to this thread's record, if one is being kept.
void recordPositionStep(float fromLatDeg, float fromLonDeg, float headingDeg,
                        float alongFeet, float crossFeet, GeoPosition to);

// Keeps points 1 to pointCount of the main path before the wind moves them,
// if a record is being kept.
void recordUndriftedMainPath(const TrackTable& table, int pointCount);

}  // namespace orvek
