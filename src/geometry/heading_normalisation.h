// The headings of the main path after the last turn: the turns leave them
// unwrapped (below 0 or above 360).
#pragma once

#include "model/track_table.h"

namespace orvek {

// Headings of points 2 to pointCount of the main path: 0 becomes 360, then
// above 360 loses 360, then above 720 loses 720 more; negatives stay.
void normaliseHeadings(TrackTable& table, int pointCount);

}  // namespace orvek
