#include "kml/level_end_points.h"

#include "kml/kml_lines.h"
#include "profile/level_ends.h"

namespace orvek {

void findLevelEndPoints(LineSink& kml, ScratchPad& scratch, const TrackTable& table,
                        int pointCount) {
  for (const int point : levelEndPointNumbers(table, pointCount)) {
    writeLevelEndPlacemark(kml, scratch, table, point);
  }
}

void writeLevelEndPlacemark(LineSink& kml, ScratchPad& scratch, const TrackTable& table,
                            int point) {
  writeEmptyKmlLine(kml);
  writeLinePlacemark(kml, "<name>Level End point point</name>", "<color>99ffaaff</color>",
                     [&] {
                       coordinateLine(kml, scratch, table, LeftSplay, point);
                       coordinateLine(kml, scratch, table, RightSplay, point);
                     });
}

}  // namespace orvek
