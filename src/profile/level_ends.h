// The points of the main path where level flight meets a descent: the KML
// document marks them with cross lines, the profile picture with ticks.
#pragma once

#include <functional>
#include <vector>

#include "model/track_table.h"

namespace orvek {

// Scans variant 2 for level ends and calls mark(i) for each, in order: a
// descent that ends at i with level flight after it, or level flight that
// ends at i with a descent after it.  Points on the track distance of the
// point before are skipped; the scan stops at the first point after which
// no point lies further along the track.
void scanLevelEndPoints(const TrackTable& table, int pointCount,
                        const std::function<void(int point)>& mark);

// The points the scan marks, in order.
std::vector<int> levelEndPointNumbers(const TrackTable& table, int pointCount);

}  // namespace orvek
