// The terrain-clearance area between the splay limits: one filled polygon
// per step of the path, named step_1, step_2, ...
#pragma once

#include <string>

#include "kml/coordinate_text.h"
#include "model/track_table.h"
#include "text/line_sink.h"

namespace orvek {

// The empty line and opening banner, then the polygons step_1 to
// step_(pointCount - 1).  Called only when the splay limits exist.
void writeTerrainPolygons(LineSink& kml, ScratchPad& scratch, const TrackTable& table,
                          int pointCount);

// The name of polygon N in decimal without blanks or leading zeros.
std::string stepPolygonName(int step);

}  // namespace orvek
