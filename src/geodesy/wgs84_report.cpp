#include "geodesy/wgs84_report.h"

#include <string_view>

#include "model/constants.h"
#include "text/fixed_fields.h"
#include "text/number_text.h"
#include "text/plain_text.h"
#include "text/xml_text.h"

namespace orvek {

namespace {

constexpr int SPECIFIED_DECIMALS = 6;
constexpr int WGS84_DECIMALS = 8;

void writeLine(LineSink& out, std::string_view text) {
  std::string line(text);
  line += LINE_END;
  out.write(line);
}

// Whole feet with a comma between thousands: "2,980", "-12,345".
std::string groupedFeetText(double feet) {
  const std::string digits = decimalText(feet, 0);
  const std::size_t first = digits.front() == '-' ? 1 : 0;
  std::string grouped = digits.substr(0, first);
  for (std::size_t i = first; i < digits.size(); ++i) {
    if (i > first && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

// "0.49 nm (2,980 ft)".
std::string deviationText(double feet) {
  return decimalText(feet / FEET_PER_NAUTICAL_MILE, 2) + " nm (" + groupedFeetText(feet) + " ft)";
}

const Wgs84PathPoint* pointOf(const Wgs84Route& route, const LargestDeviation& largest) {
  for (const Wgs84Path& path : route.paths) {
    if (path.kind != largest.path) continue;
    for (const Wgs84PathPoint& point : path.points) {
      if (point.point == largest.point) return &point;
    }
  }
  return nullptr;
}

std::string csvRow(Wgs84PathKind kind, const Wgs84PathPoint& point) {
  return std::string(wgs84PathName(kind)) + ',' + std::to_string(point.point) + ',' +
         decimalText(static_cast<double>(point.trkFeet), 1) + ',' +
         decimalText(static_cast<double>(point.latDeg), SPECIFIED_DECIMALS) + ',' +
         decimalText(static_cast<double>(point.lonDeg), SPECIFIED_DECIMALS) + ',' +
         decimalText(point.wgs84.latDeg, WGS84_DECIMALS) + ',' +
         decimalText(point.wgs84.lonDeg, WGS84_DECIMALS) + ',' +
         decimalText(point.deviationFeet, 1);
}

// "lon,lat,altitude in metres" of a point's image at its true altitude.
std::string kmlCoordinate(const Wgs84PathPoint& point) {
  return decimalText(point.wgs84.lonDeg, WGS84_DECIMALS) + ',' +
         decimalText(point.wgs84.latDeg, WGS84_DECIMALS) + ',' +
         decimalText(static_cast<double>(point.elevFeet) * METRES_PER_FOOT, 1);
}

const char* kmlPathName(Wgs84PathKind kind) {
  switch (kind) {
    case Wgs84PathKind::Main: return "WGS-84 flight path";
    case Wgs84PathKind::Left: return "WGS-84 LEFT Splay limit";
    case Wgs84PathKind::Right: return "WGS-84 RIGHT Splay limit";
  }
  return "WGS-84 flight path";
}

void writeKmlPath(LineSink& out, const Wgs84Path& path) {
  // A line needs two positions.
  if (path.points.size() < 2) return;
  writeLine(out, "  <Placemark>");
  writeLine(out, std::string("    <name>") + kmlPathName(path.kind) + "</name>");
  writeLine(out, std::string("    <styleUrl>#") +
                     (path.kind == Wgs84PathKind::Main ? "flight_path" : "splay_limit") +
                     "</styleUrl>");
  writeLine(out, "    <LineString>");
  writeLine(out, "      <altitudeMode>absolute</altitudeMode>");
  writeLine(out, "      <coordinates>");
  for (const Wgs84PathPoint& point : path.points) writeLine(out, "        " + kmlCoordinate(point));
  writeLine(out, "      </coordinates>");
  writeLine(out, "    </LineString>");
  writeLine(out, "  </Placemark>");
}

void writeLargestDeviationPin(LineSink& out, const Wgs84Route& route) {
  const LargestDeviation largest = largestDeviation(route);
  const Wgs84PathPoint* point = pointOf(route, largest);
  if (!point) return;
  const std::string description =
      "Point " + std::to_string(point->point) + " of " + wgs84PathDescription(largest.path) +
      ": specified latitude " + decimalText(static_cast<double>(point->latDeg), SPECIFIED_DECIMALS) +
      ", longitude " + decimalText(static_cast<double>(point->lonDeg), SPECIFIED_DECIMALS) +
      "; on WGS-84 latitude " + decimalText(point->wgs84.latDeg, WGS84_DECIMALS) +
      ", longitude " + decimalText(point->wgs84.lonDeg, WGS84_DECIMALS) + "; " +
      deviationText(largest.feet) + " apart.";
  writeLine(out, "  <Placemark>");
  writeLine(out, "    <name>largest deviation " + escapeXmlText(deviationText(largest.feet)) +
                     "</name>");
  writeLine(out, "    <description>" + escapeXmlText(description) + "</description>");
  writeLine(out, "    <styleUrl>#largest_deviation</styleUrl>");
  writeLine(out, "    <Point>");
  writeLine(out, "      <coordinates>" + decimalText(point->wgs84.lonDeg, WGS84_DECIMALS) + ',' +
                     decimalText(point->wgs84.latDeg, WGS84_DECIMALS) + ",0</coordinates>");
  writeLine(out, "    </Point>");
  writeLine(out, "  </Placemark>");
}

}  // namespace

std::string wgs84CsvFileName(const std::string& runName) {
  return "OrvekWGS84_" + withoutTrailingBlanks(runName) + ".csv";
}

std::string wgs84KmlFileName(const std::string& runName) {
  return "OrvekWGS84_" + withoutTrailingBlanks(runName) + ".kml";
}

void writeWgs84Csv(LineSink& out, const Wgs84Route& route) {
  writeLine(out, "path,point,trk_ft,lat,lon,wgs84_lat,wgs84_lon,deviation_ft");
  for (const Wgs84Path& path : route.paths) {
    for (const Wgs84PathPoint& point : path.points) writeLine(out, csvRow(path.kind, point));
  }
}

void writeWgs84Kml(LineSink& out, const Wgs84Route& route, const std::string& runName) {
  writeLine(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  writeLine(out, "<kml xmlns=\"http://www.opengis.net/kml/2.2\">");
  writeLine(out, "<Document>");
  writeLine(out, "  <name>" + escapeXmlText(wgs84KmlFileName(runName)) + "</name>");
  writeLine(out, "  <description>" +
                     escapeXmlText("The route on the WGS-84 ellipsoid; " +
                                   largestDeviationText(route) + " from the specified route") +
                     "</description>");
  writeLine(out, "  <Style id=\"flight_path\">");
  writeLine(out, "    <LineStyle><color>ff0000ff</color><width>2</width></LineStyle>");
  writeLine(out, "  </Style>");
  writeLine(out, "  <Style id=\"splay_limit\">");
  writeLine(out, "    <LineStyle><color>7d4080ff</color><width>2</width></LineStyle>");
  writeLine(out, "  </Style>");
  writeLine(out, "  <Style id=\"largest_deviation\">");
  writeLine(out, "    <IconStyle><color>ff0000ff</color></IconStyle>");
  writeLine(out, "  </Style>");
  for (const Wgs84Path& path : route.paths) writeKmlPath(out, path);
  writeLargestDeviationPin(out, route);
  writeLine(out, "</Document>");
  writeLine(out, "</kml>");
}

void writeWgs84Files(const Wgs84Route& route, const std::string& runName) {
  {
    OutputTextFile csv(wgs84CsvFileName(runName));
    writeWgs84Csv(csv, route);
    csv.close();
  }
  OutputTextFile kml(wgs84KmlFileName(runName));
  writeWgs84Kml(kml, route, runName);
  kml.close();
}

std::string largestDeviationText(const Wgs84Route& route) {
  const LargestDeviation largest = largestDeviation(route);
  if (!largest.found) return "no points to compare";
  return "largest deviation " + deviationText(largest.feet) + " at point " +
         std::to_string(largest.point) + " of " + wgs84PathDescription(largest.path);
}

std::vector<std::string> wgs84SummaryLines(const Wgs84Route& route, const std::string& runName) {
  return {
      "WGS-84: " + largestDeviationText(route),
      " <" + wgs84CsvFileName(runName) + ">  -  every point beside its WGS-84 position",
      " <" + wgs84KmlFileName(runName) + ">  -  Google Earth: the route on the WGS-84 ellipsoid",
  };
}

std::string wgs84DeviationHeaderLine(const Wgs84Route& route) {
  const std::string label = "WGS-84 deviation:";
  return label + std::string(21 - label.size(), ' ') + largestDeviationText(route);
}

}  // namespace orvek
