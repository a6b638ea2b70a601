// The corridor of --corridor worked by hand: a flat model at 0 ft with one
// high cell at 4000 ft, a path level at 5000 ft and 2000 ft of clearance,
// so that a step is BELOW exactly when its corridor takes the high cell in.
// The route runs along the equator, where on the specified sphere a
// nautical mile to the north is a minute of latitude, and on WGS-84 1852 m
// of the meridian's arc of radius a(1 - e^2) = 6,335,439.327 m.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "terrain/terrain_check.h"
#include "terrain_models.h"
#include "test_support.h"

namespace orvek {
namespace {

using testing::ModelBand;
using testing::ModelGrid;
using testing::ScratchFolder;
using testing::writeModel;

// Cells of 1/600 degree (0.1 nm) from 9.8 E to 10.7 E and 0.2 S to 0.4 N.
constexpr double CORRIDOR_CELL_DEG = 1.0 / 600.0;
constexpr double WGS84_MERIDIAN_RADIUS_AT_EQUATOR_M = 6335439.327;

ModelGrid corridorGrid() {
  ModelGrid grid;
  grid.columns = 540;
  grid.rows = 360;
  grid.west = 9.8;
  grid.north = 0.4;
  grid.cellWidth = CORRIDOR_CELL_DEG;
  grid.cellHeight = CORRIDOR_CELL_DEG;
  return grid;
}

struct PeakPlace {
  double lat, lon;
};

// A route level at 5000 ft through the places, track distances along the
// sphere's minutes of arc.
TerrainRoute levelRoute(const std::vector<PeakPlace>& places, double widthNm,
                        CorridorEarth earth) {
  TerrainRoute route;
  double track = 0.0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const PeakPlace& p = places[i];
    if (i > 0) {
      track += std::hypot(p.lat - places[i - 1].lat, p.lon - places[i - 1].lon) * 60.0 *
               6076.1157;
    }
    route.points.push_back({track, 5000.0, p.lat, p.lon, p.lat, p.lon, p.lat, p.lon});
  }
  route.corridorWidthNm = widthNm;
  route.corridorEarth = earth;
  return route;
}

// The verdicts of the route's steps with the cell holding `peak` at 4000 ft.
std::vector<std::string> verdictsWithPeak(const TerrainRoute& route, PeakPlace peak) {
  const ModelGrid grid = corridorGrid();
  const int column = static_cast<int>(std::floor((peak.lon - grid.west) / CORRIDOR_CELL_DEG));
  const int row = static_cast<int>(std::floor((grid.north - peak.lat) / CORRIDOR_CELL_DEG));
  ScratchFolder folder;
  writeModel("flat.tif", grid, ModelBand{GDT_Float32, "ft", {}},
             [&](int c, int r) { return c == column && r == row ? 4000.0 : 0.0; });
  TerrainModel model({"flat.tif"});
  const TerrainCheckResult result = checkTerrain(route, {2000.0f, 2000.0f, 0.0f}, model);
  std::vector<std::string> verdicts;
  for (const TerrainStepResult& step : result.steps) {
    verdicts.push_back(verdictText(step.verdict));
    EXPECT_EQ(step.noDataCells, 0);
    // Drawn as the hull of the corridor, at the clearance plane.
    EXPECT_GT(step.area.size(), 8u);
    for (const AreaCorner& corner : step.area) EXPECT_EQ(corner.clearancePlaneFeet, 3000.0);
  }
  EXPECT_EQ(result.corridorWidthNm, route.corridorWidthNm);
  return verdicts;
}

// Degrees of latitude of `nm` nautical miles on the specified sphere.
double sphereDeg(double nm) { return nm / 60.0; }

TEST(TerrainCorridor, HandWorkedPeaksAroundAStraightRouteAndABend) {
  const double w = sphereDeg(5.0);
  const TerrainRoute straight =
      levelRoute({{0.0, 10.0}, {0.0, 10.5}}, 5.0, CorridorEarth::SpecifiedSphere);
  // 90 degrees left at point 2: east, then north.
  const TerrainRoute bend =
      levelRoute({{0.0, 10.0}, {0.0, 10.25}, {0.25, 10.25}}, 5.0, CorridorEarth::SpecifiedSphere);
  const double diagonal = 0.9 * w / std::sqrt(2.0);
  const double far = 1.05 * w / std::sqrt(2.0);
  struct Case {
    const char* what;
    const TerrainRoute* route;
    PeakPlace peak;
    std::vector<std::string> verdicts;
  };
  const Case cases[] = {
      {"0.95 W left of the middle", &straight, {0.95 * w, 10.25}, {"BELOW"}},
      {"1.05 W left of the middle", &straight, {1.05 * w, 10.25}, {"CLEAR"}},
      {"0.95 W right of the middle", &straight, {-0.95 * w, 10.25}, {"BELOW"}},
      {"1.05 W right of the middle", &straight, {-1.05 * w, 10.25}, {"CLEAR"}},
      {"0.9 W beside point 1", &straight, {0.9 * w, 10.0}, {"BELOW"}},
      {"0.9 W beyond the last point", &straight, {0.0, 10.5 + 0.9 * w}, {"BELOW"}},
      {"1.05 W beyond the last point", &straight, {0.0, 10.5 + 1.05 * w}, {"CLEAR"}},
      {"0.9 W outside the bend", &bend, {-diagonal, 10.25 + diagonal}, {"BELOW", "BELOW"}},
      {"1.05 W outside the bend", &bend, {-far, 10.25 + far}, {"CLEAR", "CLEAR"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(verdictsWithPeak(*c.route, c.peak), c.verdicts) << c.what;
  }
}

// The widths of other units, in the nautical miles the command line reads
// them as (check_options_test): a peak at 0.95 of the width they name is
// inside, at 1.05 outside.
TEST(TerrainCorridor, WidthsInOtherUnitsGiveTheWidthsTheyName) {
  struct Case {
    const char* value;
    double nm;  // metres / 1852
  };
  const Case cases[] = {{"5sm", 5.0 * 1609.344 / 1852.0},
                        {"9.3km", 9300.0 / 1852.0},
                        {"30380ft", 30380.0 * 0.3048 / 1852.0}};
  for (const Case& c : cases) {
    const TerrainRoute route =
        levelRoute({{0.0, 10.0}, {0.0, 10.5}}, c.nm, CorridorEarth::SpecifiedSphere);
    EXPECT_EQ(verdictsWithPeak(route, {sphereDeg(0.95 * c.nm), 10.25}),
              std::vector<std::string>{"BELOW"})
        << c.value;
    EXPECT_EQ(verdictsWithPeak(route, {-sphereDeg(1.05 * c.nm), 10.25}),
              std::vector<std::string>{"CLEAR"})
        << c.value;
  }
}

// On WGS-84 the width is measured on the ellipsoid around the WGS-84 path.
TEST(TerrainCorridor, OnWgs84APeakWithinTheWidthOfThePathIsBelow) {
  const TerrainRoute route =
      levelRoute({{0.0, 10.0}, {0.0, 10.5}}, 5.0, CorridorEarth::Wgs84Ellipsoid);
  const double w = 5.0 * 1852.0 / WGS84_MERIDIAN_RADIUS_AT_EQUATOR_M * 180.0 / M_PI;
  EXPECT_EQ(verdictsWithPeak(route, {0.95 * w, 10.25}), std::vector<std::string>{"BELOW"});
  EXPECT_EQ(verdictsWithPeak(route, {-1.05 * w, 10.25}), std::vector<std::string>{"CLEAR"});
}

}  // namespace
}  // namespace orvek
