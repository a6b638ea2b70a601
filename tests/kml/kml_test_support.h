// Helpers of the KML tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kml/kml_document.h"
#include "model/track_table.h"
#include "test_support.h"
#include "text/output_file.h"

namespace orvek::testing {

// The lines around the terrain clearance polygons of the KML document.
inline const std::string START_BANNER = "       ****  Polygon for Terrain Clearance  **** Start";
inline const std::string END_BANNER = "       ****  Polygon for Terrain Clearance  **** End";

// The KML document of a run written into its file as the run writes it:
// opened under its name, written, closed.
inline void writeKmlFile(const TrackTable& table, int pointCount, float splayFlag,
                         const std::string& runName) {
  OutputTextFile kml(RunFolder{}, kmlFileName(runName));
  writeKmlDocument(kml, RunFolder{}, table, pointCount, splayFlag, runName);
  kml.close();
}

// Sets the position and true altitude of point p of variant v.
inline void setPoint(TrackTable& table, int variant, int point, float latitude, float longitude,
                     float elevFeet) {
  table(variant, LAT, point) = latitude;
  table(variant, LONG, point) = longitude;
  table(variant, Elev, point) = elevFeet;
}

// The coordinate line of a tuple: 13 blanks, the tuple, blanks to 93.
inline std::string coordinateLineText(const std::string& tuple) {
  const std::string line = std::string(13, ' ') + tuple;
  return line.size() >= 93 ? line.substr(0, 93) : line + std::string(93 - line.size(), ' ');
}

// A line placemark, start to end, around the given coordinate tuples.
inline std::vector<std::string> expectedLinePlacemark(const std::string& name,
                                                      const std::string& colour,
                                                      const std::vector<std::string>& tuples) {
  std::vector<std::string> lines = {
      "  <Placemark>",
      "    <name>" + name + "</name>",
      "    <Style>",
      "      <LineStyle>",
      "        <color>" + colour + "</color>",
      "        <width>2</width>",
      "      </LineStyle>",
      "      <PolyStyle>",
      "        <color>0000ff00</color>",
      "      </PolyStyle>",
      "    </Style>",
      "    <visibility>1</visibility>",
      "    <open>0</open>",
      "    <LineString>",
      "      <extrude>0</extrude>",
      "      <altitudeMode>absolute</altitudeMode>",
      "      <coordinates>",
  };
  for (const std::string& tuple : tuples) lines.push_back(coordinateLineText(tuple));
  lines.insert(lines.end(), {"      </coordinates>", "    </LineString>", "  </Placemark>"});
  return lines;
}

}  // namespace orvek::testing
