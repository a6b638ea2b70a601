#include "geodesy/wgs84_report.h"

#include <string>
#include <string_view>
#include <vector>

#include "kml/kml_styles.h"
#include "model/constants.h"
#include "text/csv_text.h"
#include "text/number_text.h"
#include "text/output_file.h"
#include "text/plain_text.h"
#include "text/xml_text.h"

namespace orvek {

namespace {

constexpr int SPECIFIED_DECIMALS = 6;
constexpr int WGS84_DECIMALS = 8;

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

std::vector<std::string> csvFields(Wgs84PathKind kind, const Wgs84PathPoint& point) {
  return {wgs84PathName(kind),
          std::to_string(point.point),
          decimalText(static_cast<double>(point.trkFeet), 1),
          decimalText(static_cast<double>(point.latDeg), SPECIFIED_DECIMALS),
          decimalText(static_cast<double>(point.lonDeg), SPECIFIED_DECIMALS),
          decimalText(point.wgs84.latDeg, WGS84_DECIMALS),
          decimalText(point.wgs84.lonDeg, WGS84_DECIMALS),
          decimalText(point.deviationFeet, 1)};
}

// "lon,lat,altitude in metres" of a point's image at its true altitude.
Markup wgs84PointCoordinate(const Wgs84PathPoint& point) {
  return numberMarkup(decimalText(point.wgs84.lonDeg, WGS84_DECIMALS) + ',' +
                      decimalText(point.wgs84.latDeg, WGS84_DECIMALS) + ',' +
                      decimalText(static_cast<double>(point.elevFeet) * METRES_PER_FOOT, 1));
}

// "lon,lat,0": a point's image on the ground.
Markup wgs84GroundCoordinate(const Wgs84PathPoint& point) {
  return numberMarkup(decimalText(point.wgs84.lonDeg, WGS84_DECIMALS) + ',' +
                      decimalText(point.wgs84.latDeg, WGS84_DECIMALS) + ",0");
}

const char* kmlPathName(Wgs84PathKind kind) {
  switch (kind) {
    case Wgs84PathKind::Main: return "WGS-84 flight path";
    case Wgs84PathKind::Left: return "WGS-84 LEFT Splay limit";
    case Wgs84PathKind::Right: return "WGS-84 RIGHT Splay limit";
  }
  return "WGS-84 flight path";
}

void writeKmlPath(MarkupDocument& kml, const Wgs84Path& path) {
  // A line needs two positions.
  if (path.points.size() < 2) return;
  kml.line("  <Placemark>");
  kml.line("    " + xmlElement("name", {}, kmlPathName(path.kind)));
  kml.line(path.kind == Wgs84PathKind::Main ? Markup("    <styleUrl>#flight_path</styleUrl>")
                                            : Markup("    <styleUrl>#splay_limit</styleUrl>"));
  kml.line("    <LineString>");
  kml.line("      <altitudeMode>absolute</altitudeMode>");
  kml.line("      <coordinates>");
  for (const Wgs84PathPoint& point : path.points) kml.line("        " + wgs84PointCoordinate(point));
  kml.line("      </coordinates>");
  kml.line("    </LineString>");
  kml.line("  </Placemark>");
}

void writeLargestDeviationPin(MarkupDocument& kml, const Wgs84Route& route) {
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
  kml.line("  <Placemark>");
  kml.line("    " + xmlElement("name", {}, "largest deviation " + deviationText(largest.feet)));
  kml.line("    " + xmlElement("description", {}, description));
  kml.line("    <styleUrl>#largest_deviation</styleUrl>");
  kml.line("    <Point>");
  kml.line("      " + markupElement("coordinates", {}, wgs84GroundCoordinate(*point)));
  kml.line("    </Point>");
  kml.line("  </Placemark>");
}

}  // namespace

std::string wgs84CsvFileName(const std::string& runName) {
  return "OrvekWGS84_" + withoutTrailingBlanks(runName) + ".csv";
}

std::string wgs84KmlFileName(const std::string& runName) {
  return "OrvekWGS84_" + withoutTrailingBlanks(runName) + ".kml";
}

void writeWgs84Csv(LineSink& out, const Wgs84Route& route) {
  out.writeLine("path,point,trk_ft,lat,lon,wgs84_lat,wgs84_lon,deviation_ft");
  for (const Wgs84Path& path : route.paths) {
    for (const Wgs84PathPoint& point : path.points) {
      out.writeLine(csvRow(csvFields(path.kind, point)));
    }
  }
}

void writeWgs84Kml(LineSink& out, const Wgs84Route& route, const std::string& runName) {
  MarkupDocument kml;
  kml.line(R"(<?xml version="1.0" encoding="UTF-8"?>)");
  kml.line(R"(<kml xmlns="http://www.opengis.net/kml/2.2">)");
  kml.line("<Document>");
  kml.line("  " + xmlElement("name", {}, wgs84KmlFileName(runName)));
  kml.line("  " + xmlElement("description", {},
                             "The route on the WGS-84 ellipsoid; " + largestDeviationText(route) +
                                 " from the specified route"));
  writeLineStyle(kml, "flight_path", "ff0000ff");
  writeLineStyle(kml, "splay_limit", "7d4080ff");
  writeIconStyle(kml, "largest_deviation", "ff0000ff");
  for (const Wgs84Path& path : route.paths) writeKmlPath(kml, path);
  writeLargestDeviationPin(kml, route);
  kml.line("</Document>");
  kml.line("</kml>");
  out.write(kml.text());
}

void writeWgs84Files(const RunFolder& folder, const Wgs84Route& route, const std::string& runName) {
  OutputTextFile csv(folder, wgs84CsvFileName(runName));
  writeWgs84Csv(csv, route);
  OutputTextFile kml(folder, wgs84KmlFileName(runName));
  writeWgs84Kml(kml, route, runName);
  nameAsOneSet({&csv, &kml});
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
