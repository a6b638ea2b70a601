#include "terrain/obstacle_step.h"

#include <algorithm>

#include "model/longitude_wrap.h"
#include "terrain/along_track_position.h"
#include "terrain/step_geometry.h"

namespace orvek {

namespace {

// Whether a closed convex polygon holds the place: inside its bounding box
// and on one side of (or on) every edge.  One or two corners, or corners
// on one line, hold the places on the segments between them.
bool convexPolygonHolds(const std::vector<ObstacleAreaCorner>& polygon, double latDeg,
                        double lonDeg) {
  if (polygon.empty()) return false;
  double south = polygon[0].latDeg, north = south, west = polygon[0].lonDeg, east = west;
  for (const ObstacleAreaCorner& corner : polygon) {
    south = std::min(south, corner.latDeg);
    north = std::max(north, corner.latDeg);
    west = std::min(west, corner.lonDeg);
    east = std::max(east, corner.lonDeg);
  }
  if (latDeg < south || latDeg > north || lonDeg < west || lonDeg > east) return false;
  bool left = false;
  bool right = false;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const ObstacleAreaCorner& a = polygon[i];
    const ObstacleAreaCorner& b = polygon[(i + 1) % polygon.size()];
    const double cross =
        (b.lonDeg - a.lonDeg) * (latDeg - a.latDeg) - (b.latDeg - a.latDeg) * (lonDeg - a.lonDeg);
    if (cross > 0.0) left = true;
    if (cross < 0.0) right = true;
  }
  return !(left && right);
}

// The box around every polygon of the area, its longitudes as unwrapped.
LonLatBox areaBox(const std::vector<std::vector<ObstacleAreaCorner>>& area) {
  LonLatBox box{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (const std::vector<ObstacleAreaCorner>& polygon : area) {
    for (const ObstacleAreaCorner& corner : polygon) {
      box.westDeg = std::min(box.westDeg, corner.lonDeg);
      box.eastDeg = std::max(box.eastDeg, corner.lonDeg);
      box.southDeg = std::min(box.southDeg, corner.latDeg);
      box.northDeg = std::max(box.northDeg, corner.latDeg);
    }
  }
  return box;
}

}  // namespace

ObstacleStepResult checkStepObstacles(const ObstacleStepInput& step, const ObstacleIndex& index) {
  using namespace terrain_scan;
  ObstacleStepResult result;
  result.requiredFeet = step.requiredFeet;
  const std::vector<Obstacle>& obstacles = index.obstacles();
  const AlongTrackSegment segment =
      alongTrackSegment(step.fromLatDeg, step.fromLonDeg, step.toLatDeg, step.toLonDeg, step.earth);
  for (const std::uint32_t i : index.query(areaBox(step.area))) {
    const Obstacle& obstacle = obstacles[i];
    const double lonDeg = nearestLongitudeCopyDeg(obstacle.lonDeg, step.fromLonDeg);
    const bool inside = std::any_of(step.area.begin(), step.area.end(), [&](const auto& polygon) {
      return convexPolygonHolds(polygon, obstacle.latDeg, lonDeg);
    });
    if (!inside) continue;
    StepObstacle found;
    found.obstacle = i;
    const AlongTrackPosition position = alongTrackPosition(segment, obstacle.latDeg, lonDeg);
    found.alongFraction = clampedFraction(position.fraction);
    found.pathFeet = lowestPathAltitudeFeet(step.fromFeet, step.toFeet, position.fraction,
                                            position.boundFraction);
    found.clearanceFeet = found.pathFeet - (obstacle.topFeet + step.allowanceFeet);
    found.marginFeet = found.clearanceFeet - step.requiredFeet;
    found.below = found.clearanceFeet < step.requiredFeet;
    result.obstacles.push_back(found);
  }
  std::sort(result.obstacles.begin(), result.obstacles.end(),
            [&](const StepObstacle& a, const StepObstacle& b) {
              if (a.alongFraction != b.alongFraction) return a.alongFraction < b.alongFraction;
              const std::string& nameA = obstacles[a.obstacle].name;
              const std::string& nameB = obstacles[b.obstacle].name;
              if (nameA != nameB) return nameA < nameB;
              return a.obstacle < b.obstacle;
            });
  // Of equal least clearances the first in the order the files were read
  // (the files in the order given, each file's features in its own order),
  // which is the order of the index's obstacles.
  for (std::size_t k = 0; k < result.obstacles.size(); ++k) {
    const StepObstacle& candidate = result.obstacles[k];
    const StepObstacle* least = result.least();
    if (!least || candidate.clearanceFeet < least->clearanceFeet ||
        (candidate.clearanceFeet == least->clearanceFeet &&
         candidate.obstacle < least->obstacle)) {
      result.leastIndex = static_cast<int>(k);
    }
  }
  return result;
}

}  // namespace orvek
