// The grid index against a brute-force search: every obstacle whose place
// lies in the box, longitudes compared by whole turns, edges included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "obstacles/obstacle_index.h"

namespace orvek {
namespace {

// Whether the place lies in the box, the box's longitudes taken as they
// are and the place's shifted by any whole number of turns.
bool boxHolds(const LonLatBox& box, double latDeg, double lonDeg) {
  if (latDeg < box.southDeg || latDeg > box.northDeg) return false;
  for (int turns = -3; turns <= 3; ++turns) {
    const double shifted = lonDeg + 360.0 * turns;
    if (shifted >= box.westDeg && shifted <= box.eastDeg) return true;
  }
  return false;
}

std::vector<std::uint32_t> bruteForce(const std::vector<Obstacle>& obstacles,
                                      const LonLatBox& box) {
  std::vector<std::uint32_t> found;
  for (std::size_t i = 0; i < obstacles.size(); ++i) {
    if (boxHolds(box, obstacles[i].latDeg, obstacles[i].lonDeg)) {
      found.push_back(static_cast<std::uint32_t>(i));
    }
  }
  return found;
}

// Places at random, a third of them on the grid's cell edges, some on the
// 180th meridian and the poles.
std::vector<Obstacle> generatedObstacles(std::mt19937& random) {
  std::uniform_real_distribution<double> lon(-180.0, 180.0);
  std::uniform_real_distribution<double> lat(-90.0, 90.0);
  std::uniform_int_distribution<int> edge(-1800, 1800);
  std::vector<Obstacle> obstacles;
  for (int i = 0; i < 3000; ++i) {
    Obstacle o;
    o.name = "o" + std::to_string(i);
    if (i % 3 == 0) {
      o.lonDeg = edge(random) / 10.0;
      o.latDeg = edge(random) / 20.0;
    } else {
      o.lonDeg = lon(random);
      o.latDeg = lat(random);
    }
    obstacles.push_back(o);
  }
  for (const double edgeLon : {180.0, -180.0}) {
    obstacles.push_back({"meridian", 10.0, edgeLon, 0.0, 0});
    obstacles.push_back({"pole", 90.0, edgeLon, 0.0, 0});
  }
  obstacles.push_back({"south pole", -90.0, 0.0, 0.0, 0});
  return obstacles;
}

TEST(ObstacleIndex, AgreesWithABruteForceSearch) {
  std::mt19937 random(29);
  const std::vector<Obstacle> obstacles = generatedObstacles(random);
  const ObstacleIndex index(obstacles);
  ASSERT_EQ(index.obstacles().size(), obstacles.size());
  std::uniform_real_distribution<double> west(-540.0, 540.0);
  std::uniform_real_distribution<double> south(-95.0, 95.0);
  std::uniform_real_distribution<double> size(0.0, 3.0);
  std::vector<LonLatBox> boxes = {
      {179.0, 5.0, 181.0, 15.0},     {-181.0, 5.0, -179.0, 15.0},  {170.0, 5.0, 180.0, 15.0},
      {-180.0, 5.0, -170.0, 15.0},   {-200.0, -90.0, 200.0, 90.0}, {0.0, 89.0, 360.0, 90.0},
      {-10.0, -90.0, 10.0, -89.9},   {7.0, 45.0, 7.0, 45.0},
  };
  for (int i = 0; i < 2000; ++i) {
    LonLatBox box;
    box.westDeg = i % 4 == 0 ? std::round(west(random) * 10.0) / 10.0 : west(random);
    box.southDeg = south(random);
    box.eastDeg = box.westDeg + (i % 50 == 0 ? 100.0 * size(random) : size(random));
    box.northDeg = box.southDeg + size(random);
    boxes.push_back(box);
  }
  // Boxes whose edges pass through obstacles; shifted by a turn, just
  // beyond them (the shift itself rounds).
  for (std::size_t i = 0; i < 300; ++i) {
    const Obstacle& o = obstacles[i];
    boxes.push_back({o.lonDeg, o.latDeg - 0.05, o.lonDeg + 0.3, o.latDeg});
    boxes.push_back({o.lonDeg - 0.3, o.latDeg, o.lonDeg, o.latDeg + 0.05});
    boxes.push_back({o.lonDeg - 360.3, o.latDeg, o.lonDeg - 360.0 + 1e-9, o.latDeg + 0.05});
  }
  for (const LonLatBox& box : boxes) {
    ASSERT_EQ(index.query(box), bruteForce(obstacles, box))
        << box.westDeg << " " << box.southDeg << " " << box.eastDeg << " " << box.northDeg;
  }
}

TEST(ObstacleIndex, EmptyIndexAndEmptyBoxesFindNothing) {
  EXPECT_TRUE(ObstacleIndex().query({-180.0, -90.0, 180.0, 90.0}).empty());
  const ObstacleIndex index({{"mast", 45.5, 7.25, 1000.0, 0}});
  EXPECT_EQ(index.query({7.0, 45.0, 8.0, 46.0}).size(), 1u);
  EXPECT_TRUE(index.query({8.0, 45.0, 7.0, 46.0}).empty());  // east before west
  EXPECT_TRUE(index.query({7.0, 46.0, 8.0, 45.0}).empty());  // north below south
  EXPECT_TRUE(index.query({NAN, 45.0, 8.0, 46.0}).empty());
}

}  // namespace
}  // namespace orvek
