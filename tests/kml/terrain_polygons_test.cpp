// The terrain-clearance polygons between the splay limits.
#include "kml/terrain_polygons.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kml_test_support.h"
#include "test_support.h"

namespace orvek {
namespace {

using testing::coordinateLineText;
using testing::crlfLines;
using testing::START_BANNER;
using testing::ScratchFolder;
using testing::setPoint;
using testing::TextSink;

using Lines = std::vector<std::string>;


// Writes the polygons of the first pointCount points into an in-memory sink. The scratch pad lives
// in a throwaway folder and is closed and removed before the text is split at CRLF.
Lines polygonLines(int pointCount, const TrackTable& table) {
  ScratchFolder folder;
  ScratchPad scratch{RunFolder{}};
  TextSink kml;
  writeTerrainPolygons(kml, scratch, table, pointCount);
  scratch.closeAndRemove();
  return crlfLines(kml.text());
}

// Every splay point at latitude = point number, longitude = variant,
// 1000 ft per point number, so that each corner shows where it came from.
TrackTable labelledSplayTable() {
  // A new table reads zero everywhere, so only the two splay variants set here carry data.
  TrackTable table;
  for (int p = 1; p <= MAX_POINTS; ++p) {
    for (const int v : {LeftSplay, RightSplay}) {
      // Point p, variant v gives latitude p, longitude v and 1000 x p ft, so each corner shows
      // where it came from.
      setPoint(table, v, p, static_cast<float>(p), static_cast<float>(v), 1000.0f * p);
    }
  }
  return table;
}

// The corner of variant v at point p in labelledSplayTable.
std::string corner(int variant, int point) {
  // Indexed by point number, with index 0 unused. Only points 1 to 3 have text, so
  // expectedPolygon(n) works only for n up to 2. For example, point 2 is 2000 ft x 0.3048 =
  // 609.600 m.
  const char* altitudes[] = {"", "304.800", "609.600", "914.400"};
  return coordinateLineText(std::to_string(variant) + ".00000," + std::to_string(point) +
                            ".00000," + altitudes[point]);
}

// The ring runs left n, left n+1, right n+1, right n, and back to left n. That closes it with five
// corners over four distinct points.
Lines expectedPolygon(int n) {
  Lines lines = {
      "",
      "\t<Placemark>",
      "\t\t<name>step_" + std::to_string(n) + "</name>",
      "\t\t<description>terrain clearance</description>",
      "\t\t<styleUrl>#style_polygon</styleUrl>",
      "\t\t<Polygon>",
      "\t\t\t<tessellate>1</tessellate>",
      "\t\t\t<altitudeMode>absolute</altitudeMode>",
      "\t\t\t<outerBoundaryIs>",
      "\t\t\t   <LinearRing>",
      "\t\t\t      <coordinates>",
      corner(LeftSplay, n),
      corner(LeftSplay, n + 1),
      corner(RightSplay, n + 1),
      corner(RightSplay, n),
      corner(LeftSplay, n),
      "\t\t\t      </coordinates>",
      "\t\t\t   </LinearRing>",
      "\t\t\t</outerBoundaryIs>",
      "\t\t</Polygon>",
      "\t</Placemark>",
  };
  return lines;
}

// Each polygon spans one pair of neighbouring points, so three points give step_1 and step_2.
TEST(TerrainPolygons, OfThreePointsAreStep1AndStep2WithFiveCornersEach) {
  Lines expected = {"", START_BANNER};
  for (const int n : {1, 2}) {
    const Lines polygon = expectedPolygon(n);
    expected.insert(expected.end(), polygon.begin(), polygon.end());
  }
  EXPECT_EQ(polygonLines(3, labelledSplayTable()), expected);
}

TEST(TerrainPolygons, OfTwoPointsIsOneStep) {
  Lines expected = {"", START_BANNER};
  const Lines polygon = expectedPolygon(1);
  expected.insert(expected.end(), polygon.begin(), polygon.end());
  EXPECT_EQ(polygonLines(2, labelledSplayTable()), expected);
}

// With fewer than two points there is no pair, so only the blank line and the start banner are
// written, and no end banner.
TEST(TerrainPolygons, OfOnePointOrNoneIsTheBannerOnly) {
  const Lines expected = {"", START_BANNER};
  EXPECT_EQ(polygonLines(1, labelledSplayTable()), expected);
  EXPECT_EQ(polygonLines(0, labelledSplayTable()), expected);
}

// A full table gives one step per neighbouring pair of points, 199 in all, and the output ends on
// the last closing Placemark.
TEST(TerrainPolygons, OfAFullTableAreStep1ToStep199InOrder) {
  const Lines lines = polygonLines(MAX_POINTS, labelledSplayTable());
  Lines names;
  for (const std::string& line : lines) {
    if (line.rfind("\t\t<name>", 0) == 0) names.push_back(line);
  }
  ASSERT_EQ(names.size(), 199u);
  for (int n = 1; n <= 199; ++n) {
    EXPECT_EQ(names[n - 1], "\t\t<name>step_" + std::to_string(n) + "</name>");
  }
  EXPECT_EQ(lines.back(), "\t</Placemark>");
}

// Step numbers are written in plain decimal with no padding, so 9 and 10 differ in length.
TEST(TerrainPolygons, NamesHaveNoBlanksNorLeadingZeros) {
  const std::pair<int, const char*> cases[] = {
      {1, "step_1"}, {9, "step_9"}, {10, "step_10"}, {199, "step_199"}};
  for (const auto& [step, name] : cases) EXPECT_EQ(stepPolygonName(step), name);
}

}  // namespace
}  // namespace orvek
