// Obstacle files read, indexed and checked against the worst-case route;
// built and run by scripts/obstacle-benchmark.sh, not part of the test
// suite.
//
//   obstacle_benchmark generate COUNT FILE...
//       in a folder holding PATH_INPUT.txt and TURN_INPUT.txt: projects the
//       path and writes COUNT point obstacles (fields OBSTCL_NM, AMSL_HT in
//       feet, WGS 84) spread evenly over the route's areas and two degrees
//       around them into each FILE, a GeoPackage (.gpkg) or a shapefile
//       (.shp)
//   obstacle_benchmark check FILE
//       projects the path, reads the file, indexes its obstacles and checks
//       every step's area; prints the time of each part, the obstacles in
//       the areas and the peak resident memory
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "driver/run.h"
#include "model/longitude_wrap.h"
#include "model/run_stop.h"
#include "obstacles/obstacle_file.h"
#include "plane/convex_hull.h"
#include "projected_run.h"
#include "terrain/obstacle_step.h"
#include "terrain/step_geometry.h"
#include "terrain/terrain_check.h"

namespace {

orvek::TerrainRoute projectedRoute() {
  const orvek::RunData run = orvek::testing::projectedRun();
  return orvek::terrainRouteOf(run.table, run.parameters.pointCount,
                               run.path.splayFlag == 1.0f);
}

// The area of the step from point `from`: the convex hull of its corners,
// longitudes unwrapped around the step's first point.
std::vector<orvek::ObstacleAreaCorner> stepArea(const orvek::TerrainRoute& route,
                                                std::size_t from) {
  using namespace orvek::terrain_scan;
  const orvek::TerrainRoutePoint& first = route.points[from];
  const std::vector<StepCorner> corners =
      areaCorners(first, route.points[from + 1], route.splayOn);
  std::vector<orvek::PlanePoint> points;
  for (const StepCorner& corner : corners) {
    points.push_back(
        {first.lonDeg + orvek::wrappedLongitudeDeg(corner.lonDeg - first.lonDeg), corner.latDeg});
  }
  std::vector<orvek::ObstacleAreaCorner> area;
  for (const std::size_t i : orvek::convexHullCorners(points)) {
    area.push_back({points[i].y, points[i].x});
  }
  return area;
}

orvek::LonLatBox routeBox(const orvek::TerrainRoute& route) {
  orvek::LonLatBox box{180.0, 90.0, -180.0, -90.0};
  for (std::size_t p = 0; p + 1 < route.points.size(); ++p) {
    for (const orvek::ObstacleAreaCorner& corner : stepArea(route, p)) {
      box.westDeg = std::min(box.westDeg, corner.lonDeg);
      box.eastDeg = std::max(box.eastDeg, corner.lonDeg);
      box.southDeg = std::min(box.southDeg, corner.latDeg);
      box.northDeg = std::max(box.northDeg, corner.latDeg);
    }
  }
  return box;
}

void writeObstacles(const std::string& file, const orvek::LonLatBox& box, long count) {
  const bool shapefile = file.size() > 4 && file.compare(file.size() - 4, 4, ".shp") == 0;
  GDALDriverH driver = GDALGetDriverByName(shapefile ? "ESRI Shapefile" : "GPKG");
  GDALDatasetH dataset = GDALCreate(driver, file.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
  if (!dataset) throw std::runtime_error("cannot create " + file);
  OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
  OSRSetWellKnownGeogCS(wgs84, "WGS84");
  OGRLayerH layer = GDALDatasetCreateLayer(dataset, "obstacles", wgs84, wkbPoint, nullptr);
  OSRDestroySpatialReference(wgs84);
  for (const auto& [name, type] : {std::pair{"OBSTCL_NM", OFTString}, {"AMSL_HT", OFTReal}}) {
    OGRFieldDefnH field = OGR_Fld_Create(name, type);
    OGR_L_CreateField(layer, field, TRUE);
    OGR_Fld_Destroy(field);
  }
  std::mt19937 random(500000);
  std::uniform_real_distribution<double> lon(box.westDeg - 2.0, box.eastDeg + 2.0);
  std::uniform_real_distribution<double> lat(box.southDeg - 2.0, box.northDeg + 2.0);
  std::uniform_real_distribution<double> top(200.0, 16000.0);
  GDALDatasetStartTransaction(dataset, FALSE);
  for (long i = 0; i < count; ++i) {
    OGRFeatureH feature = OGR_F_Create(OGR_L_GetLayerDefn(layer));
    OGR_F_SetFieldString(feature, 0, ("OBST-" + std::to_string(i)).c_str());
    OGR_F_SetFieldDouble(feature, 1, std::round(top(random)));
    OGRGeometryH point = OGR_G_CreateGeometry(wkbPoint);
    OGR_G_SetPoint_2D(point, 0, lon(random), lat(random));
    OGR_F_SetGeometryDirectly(feature, point);
    const OGRErr written = OGR_L_CreateFeature(layer, feature);
    OGR_F_Destroy(feature);
    if (written != OGRERR_NONE) throw std::runtime_error("cannot write to " + file);
  }
  GDALDatasetCommitTransaction(dataset);
  GDALClose(dataset);
}

int generate(int argc, char** argv) {
  GDALAllRegister();
  const long count = std::atol(argv[2]);
  const orvek::LonLatBox box = routeBox(projectedRoute());
  std::printf("route areas: latitude %.4f to %.4f, longitude %.4f to %.4f\n", box.southDeg,
              box.northDeg, box.westDeg, box.eastDeg);
  for (int i = 3; i < argc; ++i) writeObstacles(argv[i], box, count);
  return 0;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int check(const std::string& file) {
  const orvek::TerrainRoute route = projectedRoute();
  const auto start = std::chrono::steady_clock::now();
  orvek::ObstacleFile read = orvek::readObstacleFile(file, {});
  const double readSeconds = secondsSince(start);
  const auto indexStart = std::chrono::steady_clock::now();
  const orvek::ObstacleIndex index(std::move(read.obstacles));
  const double indexSeconds = secondsSince(indexStart);
  const auto checkStart = std::chrono::steady_clock::now();
  std::size_t inAreas = 0, below = 0;
  for (std::size_t p = 0; p + 1 < route.points.size(); ++p) {
    orvek::ObstacleStepInput step;
    step.area = {stepArea(route, p)};
    const orvek::TerrainRoutePoint& a = route.points[p];
    const orvek::TerrainRoutePoint& b = route.points[p + 1];
    step.fromLatDeg = a.latDeg;
    step.fromLonDeg = a.lonDeg;
    step.toLatDeg = b.latDeg;
    step.toLonDeg = b.lonDeg;
    step.fromFeet = a.elevFeet;
    step.toFeet = b.elevFeet;
    step.requiredFeet = 2000.0;
    const orvek::ObstacleStepResult result = orvek::checkStepObstacles(step, index);
    inAreas += result.count();
    for (const orvek::StepObstacle& found : result.obstacles) below += found.below ? 1 : 0;
  }
  const double checkSeconds = secondsSince(checkStart);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%lld obstacles read, %lld skipped; %zu steps, %zu rows in the areas, %zu BELOW\n",
              static_cast<long long>(read.facts.obstaclesRead),
              static_cast<long long>(read.facts.featuresSkipped), route.points.size() - 1,
              inAreas, below);
  std::printf("read %.3f s (SHA-256 included), index %.3f s, steps %.3f s, total %.3f s\n",
              readSeconds, indexSeconds, checkSeconds, secondsSince(start));
  std::printf("peak resident memory %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "generate" && argc >= 4) return generate(argc, argv);
    if (mode == "check" && argc == 3) return check(argv[2]);
  } catch (const orvek::FileError& error) {
    std::fprintf(stderr, "%s: %s\n", error.what(), error.detail().c_str());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 2;
  }
  std::fprintf(stderr, "usage: obstacle_benchmark generate COUNT FILE... | check FILE\n");
  return 1;
}
