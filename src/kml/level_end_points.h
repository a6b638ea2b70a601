// Cross lines from the left to the right splay limit at the points of the
// main path where level flight meets a descent.
#pragma once

#include <functional>
#include <vector>

#include "kml/coordinate_text.h"
#include "model/track_table.h"
#include "text/text_files.h"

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

// Writes one level-end placemark for every point the scan marks.
void findLevelEndPoints(LineSink& kml, ScratchPad& scratch, const TrackTable& table,
                        int pointCount);

// An empty line, then the cross line at point i from variant 1 to variant 3.
void writeLevelEndPlacemark(LineSink& kml, ScratchPad& scratch, const TrackTable& table,
                            int point);

}  // namespace orvek
