// Turns that the gradient decrement takes out of the main path.  Where the
// decrement brings a descent down to the next level-off altitude early,
// the points after the crossing are moved onto it; a turn whose arc lies
// wholly there is flown at one place, and the main path cuts its corner.
#pragma once

#include <vector>

#include "geometry/turn_construction.h"
#include "model/track_table.h"

namespace orvek {

struct CollapsedTurn {
  int turn = 0;        // 1 to 3
  int firstPoint = 0;  // the arc's points, all at one position
  int lastPoint = 0;
};

// The turns whose arc points (the points of the path without the decrement
// between the arc's first and last track distance) lie at one position in
// the main path while the path without the decrement has them apart.  Three
// points at least: two points moved onto one track distance are the
// decrement's ordinary work.
std::vector<CollapsedTurn> collapsedTurns(const TrackTable& table, int pointCount,
                                          const std::vector<TurnArcExtent>& turnArcs);

}  // namespace orvek
