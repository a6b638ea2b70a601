// The outputs of the WGS-84 route: the CSV table, the KML document, the
// texts of the largest deviation, and the two files as readers see them.
#include "geodesy/wgs84_report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "recorded_route.h"
#include "test_support.h"

namespace orvek {
namespace {

using testing::crlfLines;
using testing::joinLines;
using testing::TextSink;

Wgs84PathPoint point(int number, float trkFeet, float elevFeet, float latDeg, float lonDeg,
                     Wgs84Position wgs84, double deviationFeet) {
  return {number, trkFeet, elevFeet, latDeg, lonDeg, wgs84, deviationFeet};
}

// Two points on each path, the largest deviation at point 2 of the left
// splay limit.
Wgs84Route handMadeRoute() {
  const Wgs84PathPoint start = point(1, 0.0f, 29000.0f, 1.5f, -78.25f, {1.5, -78.25}, 0.0);
  Wgs84Route route;
  route.paths.push_back(
      {Wgs84PathKind::Main,
       {start, point(2, 25951.0f, 17000.0f, 1.0f, -78.0f, {0.99512345678, -78.00012345678},
                     1803.46)}});
  Wgs84PathPoint limitStart = start;
  limitStart.elevFeet = 27000.0f;
  route.paths.push_back(
      {Wgs84PathKind::Left,
       {limitStart,
        point(2, 25951.0f, 15000.0f, 1.0f, -77.875f, {0.995, -77.87512345}, 2980.44)}});
  route.paths.push_back(
      {Wgs84PathKind::Right,
       {limitStart, point(2, 25951.0f, 15000.0f, 1.0f, -78.125f, {0.99, -78.12}, 12.26)}});
  return route;
}

TEST(Wgs84Report, TheCsvListsEveryPointBesideItsImage) {
  TextSink csv;
  writeWgs84Csv(csv, handMadeRoute());
  EXPECT_EQ(csv.text(),
            joinLines({
                "path,point,trk_ft,lat,lon,wgs84_lat,wgs84_lon,deviation_ft",
                "main,1,0.0,1.500000,-78.250000,1.50000000,-78.25000000,0.0",
                "main,2,25951.0,1.000000,-78.000000,0.99512346,-78.00012346,1803.5",
                "left,1,0.0,1.500000,-78.250000,1.50000000,-78.25000000,0.0",
                "left,2,25951.0,1.000000,-77.875000,0.99500000,-77.87512345,2980.4",
                "right,1,0.0,1.500000,-78.250000,1.50000000,-78.25000000,0.0",
                "right,2,25951.0,1.000000,-78.125000,0.99000000,-78.12000000,12.3",
            }));
}

TEST(Wgs84Report, TheLargestDeviationInNauticalMilesAndGroupedFeet) {
  struct Case {
    double feet;
    Wgs84PathKind path;
    int point;
    const char* text;
  };
  const Case cases[] = {
      {2980.44, Wgs84PathKind::Main, 6,
       "largest deviation 0.49 nm (2,980 ft) at point 6 of the main path"},
      {950.2, Wgs84PathKind::Left, 64,
       "largest deviation 0.16 nm (950 ft) at point 64 of the left splay limit"},
      {1234567.4, Wgs84PathKind::Right, 200,
       "largest deviation 203.18 nm (1,234,567 ft) at point 200 of the right splay limit"},
      {999.6, Wgs84PathKind::Main, 2, "largest deviation 0.16 nm (1,000 ft) at point 2 of the main path"},
      {0.0, Wgs84PathKind::Main, 1, "largest deviation 0.00 nm (0 ft) at point 1 of the main path"},
  };
  for (const Case& c : cases) {
    Wgs84Route route;
    route.paths.push_back({c.path, {point(c.point, 0.0f, 0.0f, 0.0f, 0.0f, {0.0, 0.0}, c.feet)}});
    EXPECT_EQ(largestDeviationText(route), c.text);
  }
  EXPECT_EQ(largestDeviationText(Wgs84Route{}), "no points to compare");
}

TEST(Wgs84Report, SummaryAndTerrainHeaderLines) {
  const Wgs84Route route = handMadeRoute();
  const std::vector<std::string> expected = {
      "WGS-84: largest deviation 0.49 nm (2,980 ft) at point 2 of the left splay limit",
      " <OrvekWGS84_West 1.csv>  -  every point beside its WGS-84 position",
      " <OrvekWGS84_West 1.kml>  -  Google Earth: the route on the WGS-84 ellipsoid",
  };
  EXPECT_EQ(wgs84SummaryLines(route, "West 1" + std::string(34, ' ')), expected);
  EXPECT_EQ(wgs84DeviationHeaderLine(route),
            "WGS-84 deviation:    largest deviation 0.49 nm (2,980 ft) at point 2 of the left "
            "splay limit");
}

// The run name is the one text from the user in the document: with every
// markup character it comes out escaped.
TEST(Wgs84Report, MarkupCharactersOfTheRunNameComeOutEscapedInTheKml) {
  TextSink kml;
  writeWgs84Kml(kml, handMadeRoute(), "<script>&\"'");
  const std::vector<std::string> lines = crlfLines(kml.text());
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ(lines[3], "  <name>OrvekWGS84_&lt;script&gt;&amp;&quot;&apos;.kml</name>");
  EXPECT_EQ(kml.text().find("<script"), std::string::npos);
  EXPECT_EQ(kml.text().find('\''), std::string::npos);
}

TEST(Wgs84Report, TheKmlDocumentDrawsThePathsAndPinsTheLargestDeviation) {
  TextSink kml;
  writeWgs84Kml(kml, handMadeRoute(), "R&D");
  const std::vector<std::string> expected = {
      R"(<?xml version="1.0" encoding="UTF-8"?>)",
      R"(<kml xmlns="http://www.opengis.net/kml/2.2">)",
      "<Document>",
      "  <name>OrvekWGS84_R&amp;D.kml</name>",
      "  <description>The route on the WGS-84 ellipsoid; largest deviation 0.49 nm (2,980 ft) at "
      "point 2 of the left splay limit from the specified route</description>",
      R"(  <Style id="flight_path">)",
      "    <LineStyle><color>ff0000ff</color><width>2</width></LineStyle>",
      "  </Style>",
      R"(  <Style id="splay_limit">)",
      "    <LineStyle><color>7d4080ff</color><width>2</width></LineStyle>",
      "  </Style>",
      R"(  <Style id="largest_deviation">)",
      "    <IconStyle><color>ff0000ff</color></IconStyle>",
      "  </Style>",
      "  <Placemark>",
      "    <name>WGS-84 flight path</name>",
      "    <styleUrl>#flight_path</styleUrl>",
      "    <LineString>",
      "      <altitudeMode>absolute</altitudeMode>",
      "      <coordinates>",
      "        -78.25000000,1.50000000,8839.2",
      "        -78.00012346,0.99512346,5181.6",
      "      </coordinates>",
      "    </LineString>",
      "  </Placemark>",
      "  <Placemark>",
      "    <name>WGS-84 LEFT Splay limit</name>",
      "    <styleUrl>#splay_limit</styleUrl>",
      "    <LineString>",
      "      <altitudeMode>absolute</altitudeMode>",
      "      <coordinates>",
      "        -78.25000000,1.50000000,8229.6",
      "        -77.87512345,0.99500000,4572.0",
      "      </coordinates>",
      "    </LineString>",
      "  </Placemark>",
      "  <Placemark>",
      "    <name>WGS-84 RIGHT Splay limit</name>",
      "    <styleUrl>#splay_limit</styleUrl>",
      "    <LineString>",
      "      <altitudeMode>absolute</altitudeMode>",
      "      <coordinates>",
      "        -78.25000000,1.50000000,8229.6",
      "        -78.12000000,0.99000000,4572.0",
      "      </coordinates>",
      "    </LineString>",
      "  </Placemark>",
      "  <Placemark>",
      "    <name>largest deviation 0.49 nm (2,980 ft)</name>",
      "    <description>Point 2 of the left splay limit: specified latitude 1.000000, longitude "
      "-77.875000; on WGS-84 latitude 0.99500000, longitude -77.87512345; 0.49 nm (2,980 ft) "
      "apart.</description>",
      "    <styleUrl>#largest_deviation</styleUrl>",
      "    <Point>",
      "      <coordinates>-77.87512345,0.99500000,0</coordinates>",
      "    </Point>",
      "  </Placemark>",
      "</Document>",
      "</kml>",
  };
  EXPECT_EQ(crlfLines(kml.text()), expected);
}

// A route of one point draws no line, and a route of none no pin either.
TEST(Wgs84Report, RoutesTooShortForALineDrawNone) {
  Wgs84Route onePoint;
  onePoint.paths.push_back(
      {Wgs84PathKind::Main, {point(1, 0.0f, 1000.0f, 1.0f, 2.0f, {1.0, 2.0}, 0.0)}});
  for (const Wgs84Route& route : {onePoint, Wgs84Route{}}) {
    TextSink kml;
    writeWgs84Kml(kml, route, "West");
    EXPECT_EQ(kml.text().find("<LineString>"), std::string::npos);
    EXPECT_EQ(kml.text().find("<Point>") != std::string::npos, !route.paths.empty());
  }
}

// The geometries ogrinfo reads, by type, through GDAL's libkml driver or
// its own KML driver.
std::map<std::string, int> geometriesRead(const std::string& file, bool skipLibkml) {
  const testing::CommandResult ogrinfo = testing::runCommand(
      std::string("ogrinfo ") + (skipLibkml ? "--config GDAL_SKIP LIBKML " : "") + "-ro -al '" +
      file + "'");
  EXPECT_EQ(ogrinfo.status, 0) << ogrinfo.output;
  const std::string& output = ogrinfo.output;
  std::map<std::string, int> byType;
  for (const char* type : {"LINESTRING", "POINT"}) {
    const std::string marker = std::string("\n  ") + type + " ";
    for (std::size_t at = output.find(marker); at != std::string::npos;
         at = output.find(marker, at + 1)) {
      ++byType[type];
    }
  }
  return byType;
}

// The sample route written whole: both files with CR LF lines; the KML
// well-formed for xmllint and read by both of GDAL's KML drivers.
TEST(Wgs84Report, TheFilesOfTheSampleRouteAreReadByXmllintAndOgrinfo) {
  test::RecordedRoute route;
  route.path = test::samplePathInput();
  route.turns = test::sampleTurnInput();
  test::computeRecordedRoute(route, test::SAMPLE_ROWS);
  const Wgs84Route wgs84 =
      buildWgs84Route(route.record, route.table, route.pointCount, route.path);
  testing::ScratchFolder folder;
  writeWgs84Files(RunFolder{}, wgs84, "Oxygen_12min_West");
  const std::vector<std::string> csv =
      crlfLines(testing::readFile(folder.path() / "OrvekWGS84_Oxygen_12min_West.csv"));
  ASSERT_EQ(csv.size(), 1u + 3u * 64u);
  EXPECT_EQ(csv[1].rfind("main,1,0.0,-0.030080,-78.512138,-0.03008000,-78.51213837,0.0", 0), 0u)
      << csv[1];
  const std::string kml = (folder.path() / "OrvekWGS84_Oxygen_12min_West.kml").string();
  for (const std::string& line : crlfLines(testing::readFile(kml))) {
    EXPECT_FALSE(line.starts_with("<no CR LF") || line.starts_with("<bare CR")) << line;
  }
  const testing::CommandResult lint = testing::runCommand("xmllint --noout '" + kml + "'");
  EXPECT_EQ(lint.status, 0) << lint.output;
  EXPECT_EQ(lint.output, "");
  const std::map<std::string, int> expected = {{"LINESTRING", 3}, {"POINT", 1}};
  EXPECT_EQ(geometriesRead(kml, false), expected);
  EXPECT_EQ(geometriesRead(kml, true), expected);
}

}  // namespace
}  // namespace orvek
