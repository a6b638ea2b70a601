// Bending the main path onto a constant-radius arc, with point insertion.
#pragma once

#include <functional>

#include "model/track_table.h"

namespace orvek {

// Called for every point the walk lists, in order (the track listing).
using PointListener = std::function<void(const TrackTable& table, int point)>;

// Constructs one turn on variant 2 of the table, raising pointCount by the
// points it inserts and handing every point of the walk to listPoint.
// A turn that would need more than MAX_POINTS points, or whose arc begins
// with a radius that is not a positive number, throws RunStop.
void constructTurn(TrackTable& table, int& pointCount, const TurnSpec& turn,
                   float headingStep, const PointListener& listPoint);

}  // namespace orvek
