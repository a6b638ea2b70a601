// The obstacles of one step of the terrain check: the step's area as the
// obstacles are taken in, and the step's least clearance and verdict with
// them.
#include "plane/convex_hull.h"
#include "terrain/step_scan.h"

namespace orvek::terrain_scan {

namespace {

// The convex hull of the splay area's corners (or the path line's two
// points), longitudes taken around the step's first point.
std::vector<ObstacleAreaCorner> splayAreaPolygon(const TerrainRoute& route,
                                                 const TerrainRoutePoint& from,
                                                 const TerrainRoutePoint& to) {
  // Each corner's longitude is moved to within half a turn of the first point's, so the hull does
  // not wrap the long way round. For example, a first point at 179 and a corner at -179 gives 179
  // + 2 = 181.
  std::vector<ObstacleAreaCorner> corners;
  for (const StepCorner& corner : areaCorners(from, to, route.splayOn)) {
    corners.push_back(
        {corner.latDeg, from.lonDeg + wrappedLongitudeDeg(corner.lonDeg - from.lonDeg)});
  }
  // The hull is taken in the (longitude, latitude) plane, and its longitudes are not wrapped back
  // afterwards, so they can fall outside [-180, 180).
  return convexHullOf(corners, [](const ObstacleAreaCorner& corner) {
    return PlanePoint{corner.lonDeg, corner.latDeg};
  });
}

// The obstacle of least clearance takes the step's least clearance from
// the terrain when it is less (an equal one leaves the terrain's).
void takeLeastObstacle(const ObstacleIndex& index, TerrainStepResult& result) {
  const StepObstacle* least = result.obstacles.least();
  // Return when there is no obstacle, or when the terrain already holds a least clearance that the
  // obstacle does not beat strictly. For example, terrain at 500 and an obstacle at 500 keeps the
  // terrain's.
  if (!least || (result.hasLeast && !(least->clearanceFeet < result.leastClearanceFeet))) return;
  const Obstacle& obstacle = index.obstacles()[least->obstacle];
  result.hasLeast = true;
  result.leastFrom = LeastSource::Obstacle;
  result.leastClearanceFeet = least->clearanceFeet;
  result.leastPlace = {obstacle.latDeg, obstacle.lonDeg};
  // The distance is interpolated along the step. With fromNm 10, toNm 20 and fraction 0.25,
  // leastNm is 12.5.
  result.leastNm = result.fromNm + least->alongFraction * (result.toNm - result.fromNm);
  result.leastPathFeet = least->pathFeet;
  result.marginFeet = least->marginFeet;
}

}  // namespace

std::vector<std::vector<ObstacleAreaCorner>> obstacleAreaOf(const TerrainRoute& route,
                                                            const TerrainRoutePoint& from,
                                                            const TerrainRoutePoint& to) {
  std::vector<std::vector<ObstacleAreaCorner>> area;
  // A corridor width of zero or less means the step's area is the single splay (or line) polygon;
  // otherwise each corridor piece becomes one polygon.
  if (route.corridorWidthNm <= 0.0) {
    area.push_back(splayAreaPolygon(route, from, to));
    return area;
  }
  const std::optional<std::vector<CorridorPiece>> pieces =
      corridorStepPieces({from.latDeg, from.lonDeg}, {to.latDeg, to.lonDeg},
                         route.corridorWidthNm, route.corridorEarth);
  // A corridor that cannot be laid gives an empty area, which addStepObstacles treats as holding
  // no obstacle.
  if (!pieces) return area;
  for (const CorridorPiece& piece : *pieces) {
    std::vector<ObstacleAreaCorner> polygon;
    for (const CorridorCorner& corner : piece.polygon) {
      polygon.push_back({corner.latDeg, corner.lonDeg});
    }
    area.push_back(std::move(polygon));
  }
  return area;
}

void describeStepWithoutModel(const TerrainRoute& route, std::size_t from,
                              const TerrainRequirements& requirements, TerrainStepResult& result) {
  const TerrainRoutePoint& first = route.points[from];
  const TerrainRoutePoint& second = route.points[from + 1];
  // Steps are numbered from 1, so the step starting at point index 0 is step 1.
  result.step = static_cast<int>(from) + 1;
  describeStepResult(first, second, requirements, result);
  const std::vector<StepCorner> line = areaCorners(first, second, false);
  if (route.corridorWidthNm > 0.0) {
    const std::optional<std::vector<CorridorPiece>> pieces =
        corridorStepPieces({first.latDeg, first.lonDeg}, {second.latDeg, second.lonDeg},
                           route.corridorWidthNm, route.corridorEarth);
    // If the corridor cannot be laid, the outline falls back to the main path's two points, not to
    // the splay corners.
    result.area = pieces && !pieces->empty()
                      ? corridorOutline(*pieces, first.elevFeet, second.elevFeet,
                                        result.requiredFeet)
                      : areaOutline(line, first.elevFeet, second.elevFeet, result.requiredFeet);
  } else {
    result.area = areaOutline(areaCorners(first, second, route.splayOn), first.elevFeet,
                              second.elevFeet, result.requiredFeet);
  }
  // With no model, the step starts Clear; addStepObstacles may still turn it to Below.
  result.verdict = TerrainVerdict::Clear;
}

void addStepObstacles(const TerrainRoute& route, std::size_t from, const CheckObstacles& obstacles,
                      bool terrainChecked, TerrainStepResult& result) {
  // When the terrain was not checked, the verdict starts Clear, so only the test below can change
  // it.
  if (!terrainChecked) result.verdict = TerrainVerdict::Clear;
  if (!obstacles.index) return;
  const TerrainRoutePoint& first = route.points[from];
  const TerrainRoutePoint& second = route.points[from + 1];
  ObstacleStepInput input;
  input.area = obstacleAreaOf(route, first, second);
  if (input.area.empty()) return;  // a corridor that cannot be laid holds no obstacle
  input.fromLatDeg = first.latDeg;
  input.fromLonDeg = first.lonDeg;
  input.toLatDeg = second.latDeg;
  input.toLonDeg = second.lonDeg;
  input.fromFeet = first.elevFeet;
  input.toFeet = second.elevFeet;
  input.earth = route.corridorEarth;
  input.requiredFeet = result.requiredFeet;
  input.allowanceFeet = obstacles.allowanceFeet;
  result.obstacles = checkStepObstacles(input, *obstacles.index);
  takeLeastObstacle(*obstacles.index, result);
  // The test uses whichever least clearance won, terrain or obstacle, against the required
  // clearance. It is only reached when an index exists and the area is not empty.
  if (result.hasLeast && result.leastClearanceFeet < result.requiredFeet) {
    result.verdict = TerrainVerdict::Below;
  }
}

}  // namespace orvek::terrain_scan
