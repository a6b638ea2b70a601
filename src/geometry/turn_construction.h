// Bending the main path onto a constant-radius arc, with point insertion.
#pragma once

#include <functional>

#include "model/track_table.h"

namespace orvek {

struct PositionRecord;

// Called for every point the walk lists, in order (the track listing).
using PointListener = std::function<void(const TrackTable& table, int point)>;

// The stretch of track that a turn's arc covers: the track distances of its
// first arc point (where the turn starts) and of its last one (where the
// heading change is complete, or the last point when the track ends first).
// Points keep their track distances through later turns, so the stretch
// stays valid for the finished path.
struct TurnArcExtent {
  bool hasArc = false;  // false when the walk took no arc step
  float firstTrkFeet = 0.0f;
  float lastTrkFeet = 0.0f;
};

// Constructs one turn on variant 2 of the table, raising pointCount by the
// points it inserts and handing every point of the walk to listPoint;
// returns the stretch its arc covers.  A turn that would need more than
// MAX_POINTS points, or whose arc begins with a radius that is not a
// positive number, throws RunStop.  Every position step of the walk goes
// into `record` when one is given.
TurnArcExtent constructTurn(TrackTable& table, int& pointCount, const TurnSpec& turn,
                            float headingStep, const PointListener& listPoint,
                            PositionRecord* record = nullptr);

}  // namespace orvek
