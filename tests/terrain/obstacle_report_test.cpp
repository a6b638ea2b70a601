// OrvekOBSTACLES_<run name>.csv, byte for byte: rows by step, then along
// the step, then by name; names quoted as RFC 4180 asks; tops and
// requirements rounded up, path altitudes to the nearest decimal,
// clearances and margins rounded down (hand-worked below).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terrain/obstacle_report.h"
#include "test_support.h"

namespace orvek {
namespace obstacle_report_tests {
namespace {

using testing::sameText;
using testing::TextSink;

// One row's figures as the check gives them, unrounded.
StepObstacle stepObstacle(std::uint32_t obstacle, double pathFeet, double clearanceFeet,
                          double requiredFeet) {
  StepObstacle found;
  found.obstacle = obstacle;
  found.pathFeet = pathFeet;
  found.clearanceFeet = clearanceFeet;
  found.marginFeet = clearanceFeet - requiredFeet;
  found.below = clearanceFeet < requiredFeet;
  return found;
}

TEST(ObstacleReport, CsvRowsByteForByte) {
  const std::vector<Obstacle> obstacles = {
      {"Mast, \"North\"", 45.5, 7.25, 10500.0, 0},
      {"Chimney", -33.8688194, 151.2092954, 100.0 / 0.3048, 0},  // 100 m
      {"T\x01", 0.0000004, -179.9999996, 10500.04, 1},
  };
  ObstacleStepResult first;
  first.requiredFeet = 2000.0;
  // 12,000 - 10,500: 1,500 ft, BELOW; the margin -500.
  first.obstacles.push_back(stepObstacle(0, 12000.0, 1500.0, 2000.0));
  // 12000.06 - 328.0839895...: 11671.97601... ft, down to 11671.9.
  first.obstacles.push_back(stepObstacle(1, 12000.06, 12000.06 - 100.0 / 0.3048, 2000.0));
  ObstacleStepResult second;  // no obstacle
  second.requiredFeet = 1000.0;
  ObstacleStepResult third;
  third.requiredFeet = 1999.99;  // up to 2000.0
  // 11999.94 - 10500.04 = 1499.9 (just under: 1499.8999...): down to 1499.8;
  // margin -500.09 - ...: down to -500.1.
  third.obstacles.push_back(stepObstacle(2, 11999.94, 11999.94 - 10500.04, 1999.99));
  // A clearance just under its requirement prints under it: -0.01 ft.
  third.obstacles.push_back(stepObstacle(1, 2328.08, 1999.98, 1999.99));
  TextSink out;
  writeObstacleCsv(out, {first, second, third}, obstacles);
  EXPECT_TRUE(sameText(
      out.text(),
      "step,name,lat,lon,top_ft,path_ft,clearance_ft,required_ft,margin_ft,verdict\r\n"
      "1,\"Mast, \"\"North\"\"\",45.500000,7.250000,10500.0,12000.0,1500.0,2000.0,-500.0,BELOW\r\n"
      "1,Chimney,-33.868819,151.209295,328.1,12000.1,11671.9,2000.0,9671.9,CLEAR\r\n"
      "3,T\\x01,0.000000,-180.000000,10500.1,11999.9,1499.8,2000.0,-500.1,BELOW\r\n"
      "3,Chimney,-33.868819,151.209295,328.1,2328.1,1999.9,2000.0,-0.1,BELOW\r\n"));
}

TEST(ObstacleReport, FileNameAfterTheRun) {
  EXPECT_EQ(obstacleCsvFileName("Route 7   "), "OrvekOBSTACLES_Route 7.csv");
  EXPECT_EQ(obstacleCsvFileName("A"), "OrvekOBSTACLES_A.csv");
}

}  // namespace
}  // namespace obstacle_report_tests
}  // namespace orvek
