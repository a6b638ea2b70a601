// The terrain check against an independent reference: every cell near each
// step tested on its own (its square against the convex hull of the area's
// corners by separating axes, in degrees), the path altitude taken at its
// lowest over the cell's four corners as the check defines it, on random
// routes over random smooth models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "profile/splay_limits.h"
#include "terrain/terrain_check.h"
#include "terrain_models.h"
#include "test_support.h"

namespace orvek {
namespace {

using testing::checkTableRoute;
using testing::ModelBand;
using testing::ModelGrid;
using testing::ScratchFolder;

constexpr double NODATA = -9999.0;

struct Corner {
  double lon, lat;
};

// The convex hull of the corners meets the closed rectangle unless some
// axis separates them: the two coordinate axes, or the normal of a segment
// between two corners (the hull's edges are among those segments).
bool rectangleMeetsHull(double west, double east, double south, double north,
                        const std::vector<Corner>& corners) {
  std::vector<std::pair<double, double>> axes = {{1.0, 0.0}, {0.0, 1.0}};
  for (std::size_t i = 0; i < corners.size(); ++i) {
    for (std::size_t j = i + 1; j < corners.size(); ++j) {
      const double dx = corners[j].lon - corners[i].lon;
      const double dy = corners[j].lat - corners[i].lat;
      if (dx != 0.0 || dy != 0.0) axes.push_back({-dy, dx});
    }
  }
  const Corner square[4] = {{west, south}, {east, south}, {east, north}, {west, north}};
  for (const auto& [ax, ay] : axes) {
    double hullLow = INFINITY, hullHigh = -INFINITY, squareLow = INFINITY, squareHigh = -INFINITY;
    for (const Corner& c : corners) {
      hullLow = std::min(hullLow, c.lon * ax + c.lat * ay);
      hullHigh = std::max(hullHigh, c.lon * ax + c.lat * ay);
    }
    for (const Corner& c : square) {
      squareLow = std::min(squareLow, c.lon * ax + c.lat * ay);
      squareHigh = std::max(squareHigh, c.lon * ax + c.lat * ay);
    }
    if (hullHigh < squareLow || squareHigh < hullLow) return false;
  }
  return true;
}

struct ReferenceStep {
  long cells = 0;
  long noData = 0;
  bool terrain = false;
  double least = INFINITY;
  double highest = -INFINITY;
  std::string verdict;
};

struct SmoothModel {
  ModelGrid grid;
  std::vector<float> heightsMetres;  // as stored: Float32, row by row
  double height(int c, int r) const {
    return heightsMetres[static_cast<std::size_t>(r) * static_cast<std::size_t>(grid.columns) +
                         static_cast<std::size_t>(c)];
  }
};

// In a projected model the corners are placed, and the cell corners taken
// back to longitude/latitude, one by one through GDAL.
ReferenceStep referenceStep(const SmoothModel& model, const TrackTable& table, int n,
                            bool splayOn, double clearance) {
  const bool projected = model.grid.crs != "EPSG:4326";
  const testing::CrsPoints points(model.grid.crs);
  std::vector<Corner> corners;
  if (splayOn) {
    for (const auto& [variant, point] :
         {std::pair{LeftSplay, n}, {LeftSplay, n + 1}, {RightSplay, n + 1}, {RightSplay, n}}) {
      corners.push_back({table(variant, LONG, point), table(variant, LAT, point)});
    }
  } else {
    corners.push_back({table(WithDecrement, LONG, n), table(WithDecrement, LAT, n)});
    corners.push_back({table(WithDecrement, LONG, n + 1), table(WithDecrement, LAT, n + 1)});
  }
  if (projected) {
    for (Corner& corner : corners) points.pointOf(corner.lon, corner.lat, corner.lon, corner.lat);
  }
  const ModelGrid& g = model.grid;
  double lonLow = INFINITY, lonHigh = -INFINITY, latLow = INFINITY, latHigh = -INFINITY;
  for (const Corner& c : corners) {
    lonLow = std::min(lonLow, c.lon);
    lonHigh = std::max(lonHigh, c.lon);
    latLow = std::min(latLow, c.lat);
    latHigh = std::max(latHigh, c.lat);
  }
  const int firstColumn = static_cast<int>(std::floor((lonLow - g.west) / g.cellWidth)) - 2;
  const int lastColumn = static_cast<int>(std::floor((lonHigh - g.west) / g.cellWidth)) + 2;
  const int firstRow = static_cast<int>(std::floor((g.north - latHigh) / g.cellHeight)) - 2;
  const int lastRow = static_cast<int>(std::floor((g.north - latLow) / g.cellHeight)) + 2;

  // The along-track frame of the step, in feet north and east of point N.
  const double latN = table(WithDecrement, LAT, n), lonN = table(WithDecrement, LONG, n);
  const double cosN = std::cos(latN * M_PI / 180.0);
  const double stepNorth = (double{table(WithDecrement, LAT, n + 1)} - latN) * 364566.9;
  const double stepEast = (double{table(WithDecrement, LONG, n + 1)} - lonN) * 364566.9 * cosN;
  const double elevN = table(WithDecrement, Elev, n), elevN1 = table(WithDecrement, Elev, n + 1);

  ReferenceStep step;
  for (int r = firstRow; r <= lastRow; ++r) {
    for (int c = firstColumn; c <= lastColumn; ++c) {
      const double west = g.west + c * g.cellWidth, east = g.west + (c + 1) * g.cellWidth;
      const double north = g.north - r * g.cellHeight, south = g.north - (r + 1) * g.cellHeight;
      if (!rectangleMeetsHull(west, east, south, north, corners)) continue;
      ++step.cells;
      const bool inside = c >= 0 && c < g.columns && r >= 0 && r < g.rows;
      if (!inside || model.height(c, r) == NODATA) {
        ++step.noData;
        continue;
      }
      const double terrainFeet = model.height(c, r) / 0.3048;
      // The path at its lowest over the cell: at each corner of the square
      // the along-track fraction, clamped to the step, and the altitude
      // there; the lowest of the four.
      double path = INFINITY;
      for (const auto& [x, y] :
           {std::pair{west, north}, {east, north}, {west, south}, {east, south}}) {
        double lon = x, lat = y;
        if (projected) points.lonLatOf(x, y, lon, lat);
        const double north_ = (lat - latN) * 364566.9;
        const double east_ = (lon - lonN) * 364566.9 * cosN;
        const double length2 = stepNorth * stepNorth + stepEast * stepEast;
        const double f = std::clamp(
            length2 == 0.0 ? 0.0 : (north_ * stepNorth + east_ * stepEast) / length2, 0.0, 1.0);
        path = std::min(path, elevN + f * (elevN1 - elevN));
      }
      step.terrain = true;
      step.least = std::min(step.least, path - terrainFeet);
      step.highest = std::max(step.highest, terrainFeet);
    }
  }
  step.verdict = step.terrain && step.least < clearance ? "BELOW"
                 : step.noData > 0 || !step.terrain     ? "NO DATA"
                                                        : "CLEAR";
  return step;
}

// Hills and a slope over a grid of unequal, inexact cell sides; now and
// then holes of nodata.
// A projected model lies in UTM zone 31 N (0 to 6 E) with cells of 60 to
// 110 m, so that the check interpolates the along-track fraction between
// centres several cells apart.
SmoothModel randomModel(std::mt19937& random, bool projected) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  SmoothModel model;
  model.grid.columns = 90;
  model.grid.rows = 70;
  if (projected) {
    model.grid.crs = "EPSG:32631";
    model.grid.west = 400000.0 + 100000.0 * unit(random);
    model.grid.north = 4500000.0 + 1000000.0 * unit(random);
    model.grid.cellWidth = 70.0 + 40.0 * unit(random);
    model.grid.cellHeight = 60.0 + 40.0 * unit(random);
  } else {
    model.grid.west = -5.0 + unit(random);
    model.grid.north = 40.0 + 10.0 * unit(random);
    model.grid.cellWidth = 0.009 + 0.004 * unit(random);
    model.grid.cellHeight = 0.007 + 0.004 * unit(random);
  }
  struct Hill {
    double c, r, radius, metres;
  };
  std::vector<Hill> hills;
  for (int i = 0; i < 4; ++i) {
    hills.push_back({90 * unit(random), 70 * unit(random), 3 + 15 * unit(random),
                     3000 * unit(random)});
  }
  const double slope = 20 * unit(random);
  const bool holes = unit(random) < 0.4;
  for (int r = 0; r < model.grid.rows; ++r) {
    for (int c = 0; c < model.grid.columns; ++c) {
      double h = slope * c;
      for (const Hill& hill : hills) {
        const double d2 = (c - hill.c) * (c - hill.c) + (r - hill.r) * (r - hill.r);
        h += hill.metres * std::exp(-d2 / (hill.radius * hill.radius));
      }
      if (holes && unit(random) < 0.01) h = NODATA;
      model.heightsMetres.push_back(static_cast<float>(h));
    }
  }
  return model;
}

// About how many degrees of latitude the model spans from west to east.
double modelWidthDeg(const ModelGrid& g) {
  const double width = g.columns * g.cellWidth;
  return g.crs == "EPSG:4326" ? width : width / 111000.0;
}

// A route wandering over the model (and now and then off it), descending
// or level from point to point, with its splay limits built as a run does;
// steps of 1 to 13 hundredths of the model's width.
TrackTable randomRoute(const SmoothModel& model, std::mt19937& random, int pointCount,
                       float splayFeet) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const ModelGrid& g = model.grid;
  TrackTable table;
  table.reset();
  double lat = g.north - g.rows * g.cellHeight * (0.2 + 0.6 * unit(random));
  double lon = g.west + g.columns * g.cellWidth * (0.2 + 0.6 * unit(random));
  if (g.crs != "EPSG:4326") testing::CrsPoints(g.crs).lonLatOf(lon, lat, lon, lat);
  double elev = 3000 + 12000 * unit(random);
  double track = 0;
  for (int p = 1; p <= pointCount; ++p) {
    testing::setMainPoint(table, p,
                          {static_cast<float>(lat), static_cast<float>(lon),
                           static_cast<float>(elev), static_cast<float>(track)});
    const double heading = 2 * M_PI * unit(random);
    const double degrees = (0.01 + 0.12 * unit(random)) * modelWidthDeg(g);
    lat += degrees * std::cos(heading);
    lon += degrees * std::sin(heading) / std::cos(lat * M_PI / 180);
    track += degrees * 364566.9;
    if (unit(random) < 0.7) elev -= 2500 * unit(random);
  }
  if (splayFeet > 0) buildSplayLimits(splayFeet, table, pointCount);
  return table;
}

struct Tally {
  int steps = 0, below = 0, noData = 0, clear = 0;
};

void checkAgainstReference(bool projected, int models, Tally& tally) {
  std::mt19937 random(projected ? 20240613 : 20240612);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  int& steps = tally.steps;
  int& below = tally.below;
  int& noData = tally.noData;
  int& clear = tally.clear;
  for (int m = 0; m < models; ++m) {
    ScratchFolder folder;
    const SmoothModel model = randomModel(random, projected);
    writeModel("model.tif", model.grid, ModelBand{GDT_Float32, "", NODATA},
               [&](int c, int r) { return model.height(c, r); });
    TerrainModel terrain({"model.tif"});
    for (int k = 0; k < 8; ++k) {
      const int points = 2 + static_cast<int>(10 * unit(random));
      const bool splayOn = unit(random) < 0.75;
      const float splayFeet =
          splayOn ? static_cast<float>((1000 + 20000 * unit(random)) * modelWidthDeg(model.grid))
                  : 0.0f;
      const float clearance = static_cast<float>(500 + 3000 * unit(random));
      const TrackTable table = randomRoute(model, random, points, splayFeet);
      const TerrainCheckResult result = checkTableRoute(table, points, splayOn, clearance, terrain);
      ASSERT_EQ(result.steps.size(), static_cast<std::size_t>(points - 1));
      for (int n = 1; n < points; ++n) {
        const ReferenceStep expected = referenceStep(model, table, n, splayOn, clearance);
        const TerrainStepResult& actual = result.steps[static_cast<std::size_t>(n - 1)];
        const std::string where = "model " + std::to_string(m) + ", route " +
                                  std::to_string(k) + ", step " + std::to_string(n);
        EXPECT_EQ(verdictText(actual.verdict), expected.verdict) << where;
        EXPECT_EQ(actual.cells, expected.cells) << where;
        EXPECT_EQ(actual.noDataCells, expected.noData) << where;
        ASSERT_EQ(actual.hasTerrain, expected.terrain) << where;
        if (expected.terrain) {
          EXPECT_NEAR(actual.leastClearanceFeet, expected.least, 0.1) << where;
          EXPECT_NEAR(actual.highestTerrainFeet, expected.highest, 1e-6) << where;
        }
        ++steps;
        below += expected.verdict == "BELOW";
        noData += expected.verdict == "NO DATA";
        clear += expected.verdict == "CLEAR";
      }
    }
  }
}

TEST(TerrainReference, AgreesOnRandomRoutesOverRandomSmoothModels) {
  Tally tally;
  checkAgainstReference(false, 12, tally);
  // The random cases reach every verdict.
  EXPECT_GT(tally.below, 20);
  EXPECT_GT(tally.noData, 20);
  EXPECT_GT(tally.clear, 20);
  EXPECT_GT(tally.steps, 400);
}

// The same over models in UTM: corners placed and cell corners taken back
// exactly, where the check interpolates between corners about 2000 ft apart.
TEST(TerrainReference, AgreesOverRandomProjectedModels) {
  Tally tally;
  checkAgainstReference(true, 6, tally);
  EXPECT_GT(tally.below, 10);
  EXPECT_GT(tally.noData, 10);
  EXPECT_GT(tally.clear, 10);
}

}  // namespace
}  // namespace orvek
