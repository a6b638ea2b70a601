// The obstacles of one step: hand-worked cases under a 12,000 ft path with
// 2,000 ft required (tests/data/vectors/obstacle_step_hand_cases.txt), and
// a brute-force reference (the winding number for the area, the nearest
// point of the step's segment found by a search of its own) on generated
// steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "obstacles/obstacle_index.h"
#include "nearest_point_reference.h"
#include "terrain/obstacle_step.h"
#include "vector_file.h"

namespace orvek {
namespace obstacle_step_tests {
namespace {

using Polygon = std::vector<ObstacleAreaCorner>;

// A box of latitude and longitude as a polygon, counter-clockwise.
Polygon boxPolygon(double south, double west, double north, double east) {
  return {{south, west}, {south, east}, {north, east}, {north, west}};
}

// The step along the equator from 10 E to 10.1 E, its area 0.05 degree to
// each side; areas reaching 0.1 degree before or beyond it; and the step
// from 179.95 E to 179.95 W across the 180th meridian.
enum class StepArea { Strip, FromBefore, BeyondEnd, AcrossMeridian };

ObstacleStepInput stepWithArea(StepArea area) {
  ObstacleStepInput step;
  step.fromLonDeg = 10.0;
  step.toLonDeg = 10.1;
  switch (area) {
    case StepArea::Strip: step.area = {boxPolygon(-0.05, 10.0, 0.05, 10.1)}; break;
    case StepArea::FromBefore: step.area = {boxPolygon(-0.05, 9.9, 0.05, 10.1)}; break;
    case StepArea::BeyondEnd: step.area = {boxPolygon(-0.05, 10.0, 0.05, 10.2)}; break;
    case StepArea::AcrossMeridian:
      step.fromLonDeg = 179.95;
      step.toLonDeg = -179.95;
      step.area = {boxPolygon(-0.05, 179.95, 0.05, 180.05)};
      break;
  }
  return step;
}

// The area of a case by its name in the file of hand-worked cases.
std::optional<StepArea> stepAreaNamed(const std::string& name) {
  if (name == "strip") return StepArea::Strip;
  if (name == "from-before") return StepArea::FromBefore;
  if (name == "beyond-end") return StepArea::BeyondEnd;
  if (name == "across-meridian") return StepArea::AcrossMeridian;
  return std::nullopt;
}

// Whether a field of yes or no holds 1 for yes; fails the case holding
// neither 0 nor 1.
bool yesInCase(double field, const testing::VectorCase& c) {
  EXPECT_TRUE(field == 0.0 || field == 1.0) << c.where << ": " << field << " is neither 0 nor 1";
  return field == 1.0;
}

// Required clearance 2,000 ft throughout; fractions, altitudes and
// clearances worked by hand, with their tolerances, in
// tests/data/vectors/obstacle_step_hand_cases.txt.
TEST(ObstacleStep, HandWorkedCases) {
  const std::vector<testing::VectorCase> cases =
      testing::readVectors("obstacle_step_hand_cases.txt", "ttnnnnnninnnninn");
  ASSERT_FALSE(cases.empty());
  for (const testing::VectorCase& c : cases) {
    SCOPED_TRACE(c.where + ": " + c.texts[0]);
    const std::optional<StepArea> area = stepAreaNamed(c.texts[1]);
    ASSERT_TRUE(area.has_value()) << "no area \"" << c.texts[1] << '"';
    const double latDeg = c.values[0], lonDeg = c.values[1], topFeet = c.values[2];
    ObstacleStepInput step = stepWithArea(*area);
    step.fromFeet = c.values[3];
    step.toFeet = c.values[4];
    step.requiredFeet = 2000.0;
    step.allowanceFeet = c.values[5];
    const bool counted = yesInCase(c.values[6], c);
    const double fraction = c.values[7], pathFeet = c.values[8];
    const double clearanceFeet = c.values[9], marginFeet = c.values[10];
    const bool below = yesInCase(c.values[11], c);
    const double fractionTolerance = c.values[12], feetTolerance = c.values[13];

    const ObstacleIndex index({{"mast", latDeg, lonDeg, topFeet, 0}});
    const ObstacleStepResult result = checkStepObstacles(step, index);
    EXPECT_EQ(result.requiredFeet, 2000.0);
    ASSERT_EQ(result.count(), counted ? 1u : 0u);
    if (!counted) {
      EXPECT_EQ(result.least(), nullptr);
      continue;
    }
    const StepObstacle& found = result.obstacles[0];
    EXPECT_EQ(result.leastIndex, 0);
    EXPECT_NEAR(found.alongFraction, fraction, fractionTolerance);
    EXPECT_NEAR(found.pathFeet, pathFeet, feetTolerance);
    EXPECT_NEAR(found.clearanceFeet, clearanceFeet, feetTolerance);
    EXPECT_NEAR(found.marginFeet, marginFeet, feetTolerance);
    EXPECT_EQ(found.below, below);
  }
}

TEST(ObstacleStep, OrderedAlongTheStepThenByNameAndTheFirstLeastDecides) {
  ObstacleStepInput step = stepWithArea(StepArea::FromBefore);
  // Two overlapping pieces: an obstacle in both counts once.
  step.area.push_back(boxPolygon(-0.05, 10.0, 0.05, 10.1));
  step.fromFeet = 12000.0;
  step.toFeet = 12000.0;
  step.requiredFeet = 2000.0;
  const ObstacleIndex index({{"Delta", 0.0, 10.08, 10500, 0},
                             {"Bravo", 0.01, 10.03, 10500, 0},
                             {"Outside", 0.2, 10.03, 11900, 0},
                             {"Alpha", -0.01, 10.03, 10500, 0},
                             {"Charlie", 0.0, 10.01, 9000, 0},
                             {"Zulu", 0.03, 9.95, 8000, 0},
                             {"Yankee", -0.03, 9.92, 8000, 0}});
  const ObstacleStepResult result = checkStepObstacles(step, index);
  std::vector<std::string> names;
  for (const StepObstacle& found : result.obstacles) {
    names.push_back(index.obstacles()[found.obstacle].name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Yankee", "Zulu", "Charlie", "Alpha", "Bravo",
                                             "Delta"}));
  // Delta: 1,500 ft like Bravo and Alpha, and the first of them in the file.
  EXPECT_EQ(result.leastIndex, 5);
}

// The reference: the winding number of the polygon around the place
// (Sunday's crossing rule; places exactly on an edge are not generated).
int windingNumber(const Polygon& polygon, double latDeg, double lonDeg) {
  int winding = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const ObstacleAreaCorner& a = polygon[i];
    const ObstacleAreaCorner& b = polygon[(i + 1) % polygon.size()];
    const double side =
        (b.lonDeg - a.lonDeg) * (latDeg - a.latDeg) - (lonDeg - a.lonDeg) * (b.latDeg - a.latDeg);
    if (a.latDeg <= latDeg && b.latDeg > latDeg && side > 0) ++winding;
    if (a.latDeg > latDeg && b.latDeg <= latDeg && side < 0) --winding;
  }
  return winding;
}

// The reference's fraction: the nearest point of the step's rhumb segment
// on the sphere of the specified path, found by the test's own search.
double nearestFraction(const ObstacleStepInput& step, double latDeg, double lonDeg) {
  const testing::nearest::RhumbSegment segment(testing::nearest::SPECIFIED_SPHERE,
                                               step.fromLatDeg, step.fromLonDeg, step.toLatDeg,
                                               step.toLonDeg);
  return segment.nearestFraction(latDeg, lonDeg);
}

// The step's length on that sphere, feet.
double stepFeet(const ObstacleStepInput& step) {
  return testing::nearest::haversineMetres(testing::nearest::SPECIFIED_SPHERE.aMetres,
                                           step.fromLatDeg, step.fromLonDeg, step.toLatDeg,
                                           step.toLonDeg) /
         0.3048;
}

// A step of random place, direction and length; its area a rectangle
// about it, reaching before and beyond it, cut into two pieces across.
ObstacleStepInput generatedStep(std::mt19937& random) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  ObstacleStepInput step;
  step.fromLatDeg = -60.0 + 120.0 * unit(random);
  step.fromLonDeg = -180.0 + 360.0 * unit(random);
  const double heading = 6.283185307179586 * unit(random);
  const double length = 0.02 + 0.3 * unit(random);
  const double dLat = length * std::cos(heading), dLon = length * std::sin(heading);
  step.toLatDeg = step.fromLatDeg + dLat;
  step.toLonDeg = step.fromLonDeg + dLon;
  if (step.toLonDeg >= 180.0) step.toLonDeg -= 360.0;
  if (step.toLonDeg < -180.0) step.toLonDeg += 360.0;
  const double width = 0.01 + 0.1 * unit(random), reach = 0.1 * unit(random);
  const double uLat = dLat / length, uLon = dLon / length;  // along the step
  auto corner = [&](double along, double across) {
    return ObstacleAreaCorner{step.fromLatDeg + uLat * along - uLon * across,
                              step.fromLonDeg + uLon * along + uLat * across};
  };
  const double cut = length * unit(random);
  step.area = {{corner(-reach, -width), corner(cut, -width), corner(cut, width),
                corner(-reach, width)},
               {corner(cut, width), corner(cut, -width), corner(length + reach, -width),
                corner(length + reach, width)}};
  step.fromFeet = 3000.0 + 20000.0 * unit(random);
  step.toFeet = unit(random) < 0.3 ? step.fromFeet : 3000.0 + 20000.0 * unit(random);
  step.requiredFeet = unit(random) < 0.5 ? 2000.0 : 1000.0;
  step.allowanceFeet = unit(random) < 0.5 ? 0.0 : 250.0;
  return step;
}

// Obstacles around the step's first point; longitudes in [-180, 180).
std::vector<Obstacle> obstaclesAround(const ObstacleStepInput& step, std::mt19937& random) {
  std::uniform_real_distribution<double> near(-0.6, 0.6);
  std::uniform_real_distribution<double> top(0.0, 25000.0);
  std::uniform_int_distribution<int> letter(0, 3);
  std::vector<Obstacle> obstacles;
  for (int i = 0; i < 400; ++i) {
    double lon = step.fromLonDeg + near(random);
    if (lon >= 180.0) lon -= 360.0;
    if (lon < -180.0) lon += 360.0;
    obstacles.push_back({std::string(1, static_cast<char>('A' + letter(random))),
                         step.fromLatDeg + near(random), lon, top(random), 0});
  }
  obstacles.push_back(obstacles[7]);  // the same place twice: ordered by name, then index
  return obstacles;
}

TEST(ObstacleStep, AgreesWithABruteForceReference) {
  std::mt19937 random(2929);
  int counted = 0;
  for (int c = 0; c < 300; ++c) {
    const ObstacleStepInput step = generatedStep(random);
    const std::vector<Obstacle> obstacles = obstaclesAround(step, random);
    std::vector<StepObstacle> expected;
    for (std::uint32_t i = 0; i < obstacles.size(); ++i) {
      const Obstacle& o = obstacles[i];
      double lon = o.lonDeg;
      while (lon - step.fromLonDeg > 180.0) lon -= 360.0;
      while (lon - step.fromLonDeg < -180.0) lon += 360.0;
      if (windingNumber(step.area[0], o.latDeg, lon) == 0 &&
          windingNumber(step.area[1], o.latDeg, lon) == 0) {
        continue;
      }
      StepObstacle e;
      e.obstacle = i;
      e.alongFraction = nearestFraction(step, o.latDeg, lon);
      e.pathFeet = step.fromFeet + e.alongFraction * (step.toFeet - step.fromFeet);
      e.clearanceFeet = e.pathFeet - o.topFeet - step.allowanceFeet;
      e.below = e.clearanceFeet < step.requiredFeet;
      expected.push_back(e);
    }
    const ObstacleIndex index(obstacles);
    const ObstacleStepResult result = checkStepObstacles(step, index);
    ASSERT_EQ(result.count(), expected.size()) << "case " << c;
    counted += static_cast<int>(expected.size());
    // The reference's search finds the nearest point to a few millimetres,
    // the check's position is exact to one: places nearer each other along
    // the step than that may come in either order.
    const double feet = stepFeet(step);
    const double fractionTolerance = 0.03 / feet;
    const double tolerance = 0.001 + std::fabs(step.toFeet - step.fromFeet) * 0.03 / feet;
    auto expectedOf = [&](std::uint32_t obstacle) {
      return *std::find_if(expected.begin(), expected.end(),
                           [&](const StepObstacle& e) { return e.obstacle == obstacle; });
    };
    for (std::size_t k = 0; k < expected.size(); ++k) {
      const StepObstacle& got = result.obstacles[k];
      const std::string where = "case " + std::to_string(c) + ", row " + std::to_string(k);
      ASSERT_NE(std::find_if(expected.begin(), expected.end(),
                             [&](const StepObstacle& e) { return e.obstacle == got.obstacle; }),
                expected.end())
          << where;
      const StepObstacle e = expectedOf(got.obstacle);
      EXPECT_NEAR(got.alongFraction, e.alongFraction, fractionTolerance) << where;
      EXPECT_NEAR(got.clearanceFeet, e.clearanceFeet, tolerance) << where;
      EXPECT_NEAR(got.marginFeet, e.clearanceFeet - step.requiredFeet, tolerance) << where;
      EXPECT_EQ(got.below, e.below) << where;
      if (k == 0) continue;
      // In order along the step, then by name.
      const StepObstacle& before = result.obstacles[k - 1];
      const StepObstacle b = expectedOf(before.obstacle);
      EXPECT_LE(b.alongFraction, e.alongFraction + fractionTolerance) << where;
      if (b.alongFraction == e.alongFraction) {
        EXPECT_LE(obstacles[before.obstacle].name, obstacles[got.obstacle].name) << where;
      }
    }
    if (!expected.empty()) {
      std::size_t least = 0;
      for (std::size_t k = 1; k < expected.size(); ++k) {
        if (expected[k].clearanceFeet < expected[least].clearanceFeet ||
            (expected[k].clearanceFeet == expected[least].clearanceFeet &&
             expected[k].obstacle < expected[least].obstacle)) {
          least = k;
        }
      }
      ASSERT_NE(result.least(), nullptr);
      EXPECT_NEAR(result.least()->clearanceFeet, expected[least].clearanceFeet, tolerance)
          << "case " << c;
    }
  }
  EXPECT_GT(counted, 2000);  // the cases do put obstacles in the areas
}

}  // namespace
}  // namespace obstacle_step_tests
}  // namespace orvek
