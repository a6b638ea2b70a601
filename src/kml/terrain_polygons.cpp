#include "kml/terrain_polygons.h"

#include <algorithm>

#include "kml/kml_lines.h"

namespace orvek {

namespace {

using namespace indent;

const FieldList& stepNameLine() {
  static const FieldList list(R"(A, "<name>", A, "</name>")");
  return list;
}

// Polygon N between points N and N + 1: left N, left N + 1, right N + 1,
// right N, and left N again to close the ring.
void writePolygonCorners(LineSink& kml, ScratchPad& scratch, const TrackTable& table, int n) {
  coordinateLine(kml, scratch, table, LeftSplay, n);
  coordinateLine(kml, scratch, table, LeftSplay, n + 1);
  coordinateLine(kml, scratch, table, RightSplay, n + 1);
  coordinateLine(kml, scratch, table, RightSplay, n);
  coordinateLine(kml, scratch, table, LeftSplay, n);
}

void writeStepPolygon(LineSink& kml, ScratchPad& scratch, const TrackTable& table, int n) {
  static constexpr KmlTextLine START[] = {
      {T2, "<description>terrain clearance</description>"},
      {T2, "<styleUrl>#style_polygon</styleUrl>"},
      {T2, "<Polygon>"},
      {T3, "<tessellate>1</tessellate>"},
      {T3, "<altitudeMode>absolute</altitudeMode>"},
      {T3, "<outerBoundaryIs>"},
      {T3B3, "<LinearRing>"},
      {T3B6, "<coordinates>"},
  };
  static constexpr KmlTextLine END[] = {
      {T3B6, "</coordinates>"},
      {T3B3, "</LinearRing>"},
      {T3, "</outerBoundaryIs>"},
      {T2, "</Polygon>"},
      {T1, "</Placemark>"},
  };
  writeEmptyKmlLine(kml);
  writeKmlLine(kml, T1, "<Placemark>");
  kml.writeLines(stepNameLine(), {T2, stepPolygonName(n)});
  writeKmlLines(kml, START);
  writePolygonCorners(kml, scratch, table, n);
  writeKmlLines(kml, END);
}

}  // namespace

std::string stepPolygonName(int step) { return "step_" + std::to_string(step); }

void writeTerrainPolygons(LineSink& kml, ScratchPad& scratch, const TrackTable& table,
                          int pointCount) {
  writeEmptyKmlLine(kml);
  writeKmlLine(kml, indent::B7, "****  Polygon for Terrain Clearance  **** Start");
  // A count below 2 has no step (and the smallest count has no count - 1).
  const int lastStep = pointCount < 2 ? 0 : std::min(pointCount, MAX_POINTS) - 1;
  for (int n = 1; n <= lastStep; ++n) writeStepPolygon(kml, scratch, table, n);
}

}  // namespace orvek
