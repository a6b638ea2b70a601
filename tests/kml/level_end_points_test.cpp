// The cross lines of the KML document where level flight meets a descent.
#include "kml/level_end_points.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kml_test_support.h"
#include "test_support.h"

namespace orvek {
namespace {

using testing::coordinateLineText;
using testing::crlfLines;
using testing::ScratchFolder;
using testing::setPoint;
using testing::TextSink;

// The lines expected from one level-end cross line: a blank first line, then the shared line
// placemark named "Level End point point" in colour 99ffaaff, with the left tuple before the right
// one.
std::vector<std::string> levelEndPlacemark(const std::string& left, const std::string& right) {
  std::vector<std::string> lines = {""};
  for (const std::string& line :
       testing::expectedLinePlacemark("Level End point point", "99ffaaff", {left, right})) {
    lines.push_back(line);
  }
  return lines;
}

TEST(LevelEndPlacemark, IsACrossLineFromTheLeftToTheRightSplayLimit) {
  ScratchFolder folder;
  ScratchPad scratch{RunFolder{}};
  TrackTable table;
  // Longitude comes first in each tuple, and 15000 ft comes out as 15000 x 0.3048 = 4572.000 m.
  setPoint(table, LeftSplay, 4, -0.5f, -78.25f, 15000.0f);
  setPoint(table, RightSplay, 4, -0.25f, -78.75f, 15000.0f);
  TextSink kml;
  writeLevelEndPlacemark(kml, scratch, table, 4);
  scratch.closeAndRemove();
  EXPECT_EQ(crlfLines(kml.text()),
            levelEndPlacemark("-78.25000,-0.50000,4572.000", "-78.75000,-0.25000,4572.000"));
}

// After reset the splay variants stay unset, so each cross line prints the unset value in place of
// every number.
TEST(LevelEndPlacemark, WithoutSplayCarriesTheUnsetTuples) {
  ScratchFolder folder;
  ScratchPad scratch{RunFolder{}};
  TrackTable table;
  table.reset();
  const float track[] = {0, 10, 20, 30, 40};
  // These elevations hold level at points 1-2 and 3-4. The test expects three cross lines from
  // them, whatever splay data there is.
  const float elev[] = {29000, 29000, 17000, 17000, 10000};
  for (int p = 1; p <= 5; ++p) {
    table(WithDecrement, TRK, p) = track[p - 1];
    table(WithDecrement, Elev, p) = elev[p - 1];
  }
  TextSink kml;
  findLevelEndPoints(kml, scratch, table, 5);
  scratch.closeAndRemove();
  // The unset value fills each field width with asterisks: 10 for longitude, 9 for latitude and 9
  // for altitude.
  const std::string unset = "**********,*********,*********";
  std::vector<std::string> expected;
  for (int i = 0; i < 3; ++i) {
    const auto placemark = levelEndPlacemark(unset, unset);
    expected.insert(expected.end(), placemark.begin(), placemark.end());
  }
  EXPECT_EQ(crlfLines(kml.text()), expected);
}

}  // namespace
}  // namespace orvek
