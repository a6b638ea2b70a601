#include "kml/kml_lines.h"

#include <algorithm>

namespace orvek {

namespace {

using namespace indent;

const FieldList& indentedText() {
  static const FieldList list("A, A");
  return list;
}

}  // namespace

void writeKmlLine(LineSink& kml, std::string_view indent, std::string_view text) {
  kml.writeLines(indentedText(), {indent, text});
}

void writeEmptyKmlLine(LineSink& kml) { kml.writeMessage({}); }

void writeLinePlacemark(LineSink& kml, std::string_view nameLine, std::string_view colourLine,
                        const std::function<void()>& writeCoordinates) {
  const KmlTextLine start[] = {
      {B2, "<Placemark>"},
      {B4, nameLine},
      {B4, "<Style>"},
      {B6, "<LineStyle>"},
      {B8, colourLine},
      {B8, "<width>2</width>"},
      {B6, "</LineStyle>"},
      {B6, "<PolyStyle>"},
      {B8, "<color>0000ff00</color>"},
      {B6, "</PolyStyle>"},
      {B4, "</Style>"},
      {B4, "<visibility>1</visibility>"},
      {B4, "<open>0</open>"},
      {B4, "<LineString>"},
      {B6, "<extrude>0</extrude>"},
      {B6, "<altitudeMode>absolute</altitudeMode>"},
      {B6, "<coordinates>"},
  };
  static constexpr KmlTextLine END[] = {
      {B6, "</coordinates>"},
      {B4, "</LineString>"},
      {B2, "</Placemark>"},
  };
  writeKmlLines(kml, start);
  writeCoordinates();
  writeKmlLines(kml, END);
}

void writeCoordinateRange(LineSink& kml, ScratchPad& scratch, const TrackTable& table,
                          int variant, int firstPoint, int lastPoint) {
  // The table holds MAX_POINTS points; nothing beyond it is read.
  lastPoint = std::min(lastPoint, MAX_POINTS);
  for (int p = std::max(firstPoint, 1); p <= lastPoint; ++p) {
    coordinateLine(kml, scratch, table, variant, p);
  }
}

}  // namespace orvek
