// The obstacles the pictures mark, and their pins in the check's KML: each
// step's decisive obstacle and every obstacle whose margin is under 1000 ft,
// over results made by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "terrain/marked_obstacles.h"
#include "terrain/terrain_report.h"
#include "test_support.h"

namespace orvek {
namespace marked_obstacle_tests {
namespace {

using testing::crlfLines;
using testing::TextSink;

// An obstacle of a step: its index, where along the step it lies, its
// clearance under the path and the step's requirement.
StepObstacle found(std::uint32_t obstacle, double alongFraction, double pathFeet,
                   double clearanceFeet, double requiredFeet) {
  StepObstacle entry;
  entry.obstacle = obstacle;
  entry.alongFraction = alongFraction;
  entry.pathFeet = pathFeet;
  entry.clearanceFeet = clearanceFeet;
  entry.marginFeet = clearanceFeet - requiredFeet;
  entry.below = clearanceFeet < requiredFeet;
  return entry;
}

// A step of 2 nm from (step - 1) x 2 nm, requiring 2000 ft, whose least
// clearance came from `from` (with an obstacle: obstacles[leastIndex]).
TerrainStepResult step(int number, std::vector<StepObstacle> obstacles, int leastIndex,
                       LeastSource from) {
  TerrainStepResult result;
  result.step = number;
  result.fromNm = 2.0 * (number - 1);
  result.toNm = 2.0 * number;
  result.requiredFeet = 2000.0;
  result.obstacles.requiredFeet = 2000.0;
  result.obstacles.obstacles = std::move(obstacles);
  result.obstacles.leastIndex = leastIndex;
  result.hasLeast = true;
  result.leastFrom = from;
  return result;
}

// Step 1 decided by A (margin 3000 ft: marked though far above), with B
// beside it (4000 ft: not); step 2 decided by the terrain, with C (999.9 ft:
// marked), D (1000 ft: not) and E (BELOW); step 3 with E again, lower.
struct HandResult {
  ObstacleIndex index{{{"A", 45.0, 7.0, 9000.0, 0},
                       {"B", 45.01, 7.0, 8000.0, 0},
                       {"C <&> \"x\"", 45.02, 7.1, 11000.0, 0},
                       {"D", 45.03, 7.1, 11000.0, 0},
                       {"E", 45.04, 7.2, 12500.0, 1}}};
  TerrainCheckResult result;

  HandResult() {
    result.obstacles.index = &index;
    result.steps = {step(1, {found(0, 0.25, 14000.0, 5000.0, 2000.0),
                             found(1, 0.5, 14000.0, 6000.0, 2000.0)},
                         0, LeastSource::Obstacle),
                    step(2, {found(2, 0.0, 14000.0, 2999.9, 2000.0),
                             found(3, 0.5, 14000.0, 3000.0, 2000.0),
                             found(4, 0.75, 14000.0, 1500.0, 2000.0)},
                         2, LeastSource::Terrain),
                    step(3, {found(4, 0.5, 13900.0, 1400.0, 2000.0)}, 0, LeastSource::Obstacle)};
  }
};

struct MarkRow {
  std::size_t stepIndex;
  std::string name;
  double alongNm;
  bool decisive;
};

std::vector<MarkRow> rows(const std::vector<MarkedObstacle>& marks) {
  std::vector<MarkRow> out;
  for (const MarkedObstacle& mark : marks) {
    out.push_back({mark.stepIndex, mark.obstacle->name, mark.alongNm, mark.decisive});
  }
  return out;
}

void expectRows(const std::vector<MarkedObstacle>& marks, const std::vector<MarkRow>& expected) {
  const std::vector<MarkRow> got = rows(marks);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].stepIndex, expected[i].stepIndex) << i;
    EXPECT_EQ(got[i].name, expected[i].name) << i;
    EXPECT_EQ(got[i].alongNm, expected[i].alongNm) << i;
    EXPECT_EQ(got[i].decisive, expected[i].decisive) << i;
  }
}

TEST(MarkedObstacles, TheDecisiveOneOfEachStepAndThoseUnder1000Feet) {
  const HandResult hand;
  // Along-track distances: 0 + 0.25 x 2, 2 + 0 x 2, 2 + 0.75 x 2, 4 + 0.5 x 2.
  expectRows(markedStepObstacles(hand.result), {{0, "A", 0.5, true},
                                                {1, "C <&> \"x\"", 2.0, false},
                                                {1, "E", 3.5, false},
                                                {2, "E", 5.0, true}});
  // On the map E once, with its least margin (step 3), decisive there.
  expectRows(markedObstacles(hand.result),
             {{0, "A", 0.5, true}, {1, "C <&> \"x\"", 2.0, false}, {2, "E", 5.0, true}});
  EXPECT_EQ(decisiveObstacle(hand.result.steps[0]), &hand.result.steps[0].obstacles.obstacles[0]);
  EXPECT_EQ(decisiveObstacle(hand.result.steps[1]), nullptr);
}

// A national file: thousands of obstacles in the areas, all far below the
// path.  None is marked but the one that decides a step of no terrain.
TEST(MarkedObstacles, ANationalFileMarksOnlyTheDecisiveOne) {
  std::vector<Obstacle> obstacles;
  std::vector<StepObstacle> first, second;
  for (std::uint32_t i = 0; i < 4000; ++i) {
    obstacles.push_back({"T" + std::to_string(i), 45.0, 7.0 + i * 1e-4, 1000.0, 0});
    (i < 2000 ? first : second).push_back(found(i, (i % 2000) / 2000.0, 12000.0, 11000.0 - i, 2000.0));
  }
  const ObstacleIndex index(std::move(obstacles));
  TerrainCheckResult result;
  result.obstacles.index = &index;
  result.steps = {step(1, first, 1999, LeastSource::Terrain),
                  step(2, second, 1999, LeastSource::Obstacle)};
  expectRows(markedObstacles(result), {{1, "T3999", 2.0 + 1999.0 / 2000.0 * 2.0, true}});
  result.obstacles.index = nullptr;  // without --obstacles: none
  EXPECT_TRUE(markedStepObstacles(result).empty());
}

const char* const KML_PINS =
    "  <Style id=\"obstacle_below\">\r\n"
    "    <IconStyle><color>ff0000ff</color></IconStyle>\r\n"
    "  </Style>\r\n"
    "  <Style id=\"obstacle\">\r\n"
    "    <IconStyle><color>ff0b86b8</color></IconStyle>\r\n"
    "  </Style>\r\n"
    "  <Folder>\r\n"
    "    <name>OBSTACLES</name>\r\n"
    "    <Placemark>\r\n"
    "      <name>A</name>\r\n"
    "      <description>A: top 9000.0 ft, path 14000.0 ft, clearance 5000.0 ft (obstacle error "
    "50.5 ft added to the top), required 2000.0 ft, margin 3000.0 ft, CLEAR; step 1 (its least "
    "clearance), 0.500 nm along the track; latitude 45.000000, longitude 7.000000</description>\r\n"
    "      <styleUrl>#obstacle</styleUrl>\r\n"
    "      <Point>\r\n"
    "        <extrude>1</extrude>\r\n"
    "        <altitudeMode>absolute</altitudeMode>\r\n"
    "        <coordinates>7.000000,45.000000,2743.2</coordinates>\r\n"
    "      </Point>\r\n"
    "    </Placemark>\r\n"
    "    <Placemark>\r\n"
    "      <name>C &lt;&amp;&gt; &quot;x&quot;</name>\r\n"
    "      <description>C &lt;&amp;&gt; &quot;x&quot;: top 11000.0 ft, path 14000.0 ft, "
    "clearance 2999.9 ft (obstacle error 50.5 ft added to the top), required 2000.0 ft, margin "
    "999.9 ft, CLEAR; step 2, 2.000 nm along the track; latitude 45.020000, longitude "
    "7.100000</description>\r\n"
    "      <styleUrl>#obstacle</styleUrl>\r\n";

const char* const KML_BELOW_PIN =
    "    <Placemark>\r\n"
    "      <name>E</name>\r\n"
    "      <description>E: top 12500.0 ft, path 13900.0 ft, clearance 1400.0 ft (obstacle error "
    "50.5 ft added to the top), required 2000.0 ft, margin -600.0 ft, BELOW; step 3 (its least "
    "clearance), 5.000 nm along the track; latitude 45.040000, longitude 7.200000</description>\r\n"
    "      <styleUrl>#obstacle_below</styleUrl>\r\n"
    "      <Point>\r\n"
    "        <extrude>1</extrude>\r\n"
    "        <altitudeMode>absolute</altitudeMode>\r\n"
    "        <coordinates>7.200000,45.040000,3810.0</coordinates>\r\n"
    "      </Point>\r\n"
    "    </Placemark>\r\n"
    "  </Folder>\r\n"
    "  <Folder>\r\n"
    "    <name>BELOW</name>\r\n";

// The pins come after the document's styles, before its folders; 9000 ft
// is 2743.2 m, 12500 ft 3810 m.
TEST(MarkedObstacles, KmlPinsByteForByteWithTheirNamesEscaped) {
  HandResult hand;
  hand.result.obstacles.allowanceFeet = 50.5;
  TextSink out;
  writeTerrainKml(out, hand.result, "run");
  const std::string& text = out.text();
  EXPECT_NE(text.find("  <Style id=\"least_clearance\">\r\n"
                      "    <IconStyle><color>ff0000ff</color></IconStyle>\r\n"
                      "  </Style>\r\n" +
                      std::string(KML_PINS)),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(KML_BELOW_PIN), std::string::npos) << text;
  EXPECT_EQ(text.find("<name>B</name>"), std::string::npos);
  EXPECT_EQ(text.find("<name>D</name>"), std::string::npos);

  hand.result.obstacles.index = nullptr;  // a run without --obstacles draws none
  TextSink plain;
  writeTerrainKml(plain, hand.result, "run");
  EXPECT_EQ(plain.text().find("obstacle"), std::string::npos);
}

// The names from the user's files in the check's KML, the run name (in the
// document's name) and an obstacle's (in its pin's name and description),
// with every markup character: escaped, each line whole.
TEST(MarkedObstacles, MarkupCharactersOfTheRunAndObstacleNamesComeOutEscaped) {
  const std::string name = "<script>&\"'";
  const ObstacleIndex index{{{name, 45.0, 7.0, 9000.0, 0}}};
  TerrainCheckResult result;
  result.obstacles.index = &index;
  result.steps = {step(1, {found(0, 0.25, 14000.0, 5000.0, 2000.0)}, 0, LeastSource::Obstacle)};
  TextSink out;
  writeTerrainKml(out, result, name);
  const std::vector<std::string> lines = crlfLines(out.text());
  const char* const expected[] = {
      "  <name>OrvekTERRAIN_&lt;script&gt;&amp;&quot;&apos;.kml</name>",
      "      <name>&lt;script&gt;&amp;&quot;&apos;</name>",
      "      <description>&lt;script&gt;&amp;&quot;&apos;: top 9000.0 ft, path 14000.0 ft, "
      "clearance 5000.0 ft, required 2000.0 ft, margin 3000.0 ft, CLEAR; step 1 (its least "
      "clearance), 0.500 nm along the track; latitude 45.000000, longitude 7.000000</description>",
  };
  for (const char* line : expected) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << out.text();
  }
  EXPECT_EQ(out.text().find("<script"), std::string::npos);
  EXPECT_EQ(out.text().find('\''), std::string::npos);
}

}  // namespace
}  // namespace marked_obstacle_tests
}  // namespace orvek
