// Cross lines from the left to the right splay limit at the points of the
// main path where level flight meets a descent.
#pragma once

#include "kml/coordinate_text.h"
#include "model/track_table.h"
#include "text/line_sink.h"

namespace orvek {

// Writes one level-end placemark for every point the scan marks.
void findLevelEndPoints(LineSink& kml, ScratchPad& scratch, const TrackTable& table,
                        int pointCount);

// An empty line, then the cross line at point i from variant 1 to variant 3.
void writeLevelEndPlacemark(LineSink& kml, ScratchPad& scratch, const TrackTable& table,
                            int point);

}  // namespace orvek
