// The terrain check timed on a large model; built and run by
// scripts/terrain-benchmark.sh, not part of the test suite.
//
//   terrain_benchmark extent
//       in a folder holding PATH_INPUT.txt and TURN_INPUT.txt: projects the
//       path and prints the south, west, north and east edges (degrees) of
//       the area of all its steps
//   terrain_benchmark tile FILE WEST NORTH CELLS_PER_DEGREE [CREATION_OPTION...]
//       writes a one-degree GeoTIFF tile of synthetic hills (Float32 metres,
//       nodata -32767), cells of 1/CELLS_PER_DEGREE degree
//   terrain_benchmark small FILE CRS COLUMNS ROWS CELL_SIZE
//       in a folder holding PATH_INPUT.txt and TURN_INPUT.txt: projects the
//       path and writes a GeoTIFF of COLUMNS x ROWS cells of synthetic hills
//       (Float32 metres) centred on its middle point; CRS "EPSG:4326" with
//       CELL_SIZE in degrees, or "UTM" (the zone of that point) in metres
//   terrain_benchmark beside FILE COLUMNS ROWS CELL_DEGREES
//       the same north of the area of all steps, 0.002 degree from it, in
//       WGS 84 longitude/latitude: inside the report page's map, outside
//       every step's area
//   terrain_benchmark check RUNS MODEL_FILE...
//       projects the path, opens the model, runs the check RUNS times and
//       prints the cells checked, the times, the cells per second and the
//       peak resident memory; with ORVEK_BENCHMARK_CORRIDOR_NM set, over a
//       corridor of that width (as --corridor) instead of the splay area
#include <cpl_string.h>
#include <gdal.h>
#include <ogr_srs_api.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "driver/run.h"
#include "model/run_stop.h"
#include "projected_run.h"
#include "terrain/terrain_check.h"
#include "terrain/terrain_model.h"

namespace {

bool splayOn(const orvek::RunData& run) { return run.path.splayFlag == 1.0f; }

int printExtent() {
  const orvek::RunData run = orvek::testing::projectedRun();
  double south = 90, north = -90, west = 180, east = -180;
  for (int p = 1; p <= run.parameters.pointCount; ++p) {
    for (const int v : {orvek::LeftSplay, orvek::WithDecrement, orvek::RightSplay}) {
      if (v != orvek::WithDecrement && !splayOn(run)) continue;
      const double lat = run.table(v, orvek::LAT, p), lon = run.table(v, orvek::LONG, p);
      south = std::min(south, lat);
      north = std::max(north, lat);
      west = std::min(west, lon);
      east = std::max(east, lon);
    }
  }
  std::printf("%.6f %.6f %.6f %.6f %d\n", south, west, north, east, run.parameters.pointCount);
  return 0;
}

// Hills of a few hundred metres to a few kilometres across, up to 4000 m.
float hillMetres(double lon, double lat) {
  const double a = std::sin(lon * 37.0) * std::cos(lat * 41.0);
  const double b = std::sin(lon * 233.0 + lat * 171.0);
  const double c = std::cos(lon * 1301.0 - lat * 1187.0);
  return static_cast<float>(1500.0 + 1500.0 * a + 600.0 * b + 150.0 * c);
}

int writeTile(int argc, char** argv) {
  const std::string file = argv[2];
  const double west = std::atof(argv[3]), north = std::atof(argv[4]);
  const int cells = std::atoi(argv[5]);
  char** options = nullptr;
  for (int i = 6; i < argc; ++i) options = CSLAddString(options, argv[i]);
  GDALAllRegister();
  GDALDatasetH tile = GDALCreate(GDALGetDriverByName("GTiff"), file.c_str(), cells, cells, 1,
                                 GDT_Float32, options);
  CSLDestroy(options);
  if (!tile) return 2;
  const double size = 1.0 / cells;
  double transform[6] = {west, size, 0.0, north, 0.0, -size};
  GDALSetGeoTransform(tile, transform);
  OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
  OSRImportFromEPSG(wgs84, 4326);
  GDALSetSpatialRef(tile, wgs84);
  OSRDestroySpatialReference(wgs84);
  GDALRasterBandH band = GDALGetRasterBand(tile, 1);
  GDALSetRasterNoDataValue(band, -32767.0);
  GDALSetRasterUnitType(band, "m");
  std::vector<float> row(static_cast<std::size_t>(cells));
  for (int r = 0; r < cells; ++r) {
    const double lat = north - (r + 0.5) * size;
    for (int c = 0; c < cells; ++c) row[static_cast<std::size_t>(c)] = hillMetres(west + (c + 0.5) * size, lat);
    if (GDALRasterIO(band, GF_Write, 0, r, cells, 1, row.data(), cells, 1, GDT_Float32, 0, 0) !=
        CE_None) {
      return 2;
    }
  }
  GDALClose(tile);
  return 0;
}

// A GeoTIFF of small cells of synthetic hills (Float32 metres, tiled)
// centred on lon, lat.
int writeModelAt(const std::string& file, const std::string& crs, int columns, int rows,
                 double cell, double lon, double lat, const char* compress) {
  double x = lon, y = lat;
  GDALAllRegister();
  OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
  if (crs == "UTM") {
    const int zone = static_cast<int>(std::floor((lon + 180.0) / 6.0)) + 1;
    OSRImportFromEPSG(srs, (lat < 0 ? 32700 : 32600) + zone);
    OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
    OSRImportFromEPSG(wgs84, 4326);
    OSRSetAxisMappingStrategy(wgs84, OAMS_TRADITIONAL_GIS_ORDER);
    OSRSetAxisMappingStrategy(srs, OAMS_TRADITIONAL_GIS_ORDER);
    OGRCoordinateTransformationH toUtm = OCTNewCoordinateTransformation(wgs84, srs);
    OCTTransform(toUtm, 1, &x, &y, nullptr);
    OCTDestroyCoordinateTransformation(toUtm);
    OSRDestroySpatialReference(wgs84);
  } else {
    OSRSetFromUserInput(srs, crs.c_str());
  }
  const char* options[] = {"TILED=YES", "BLOCKXSIZE=256", "BLOCKYSIZE=256", compress, nullptr};
  GDALDatasetH model = GDALCreate(GDALGetDriverByName("GTiff"), file.c_str(), columns, rows, 1,
                                  GDT_Float32, const_cast<char**>(options));
  if (!model) return 2;
  const double west = x - cell * columns / 2.0, north = y + cell * rows / 2.0;
  double transform[6] = {west, cell, 0.0, north, 0.0, -cell};
  GDALSetGeoTransform(model, transform);
  GDALSetSpatialRef(model, srs);
  OSRDestroySpatialReference(srs);
  GDALRasterBandH band = GDALGetRasterBand(model, 1);
  GDALSetRasterUnitType(band, "m");
  std::vector<float> values(static_cast<std::size_t>(columns));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      values[static_cast<std::size_t>(c)] = hillMetres(c * 0.001, r * 0.001);
    }
    if (GDALRasterIO(band, GF_Write, 0, r, columns, 1, values.data(), columns, 1, GDT_Float32, 0,
                     0) != CE_None) {
      return 2;
    }
  }
  GDALClose(model);
  return 0;
}

// A model of small cells under the middle of the route, where a model
// that covers little of the corridor is checked.
int writeSmallModel(char** argv) {
  const orvek::RunData run = orvek::testing::projectedRun();
  const int middle = (run.parameters.pointCount + 1) / 2;
  return writeModelAt(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]),
                      std::atof(argv[6]), run.table(orvek::WithDecrement, orvek::LONG, middle),
                      run.table(orvek::WithDecrement, orvek::LAT, middle), "COMPRESS=NONE");
}

// A model of small cells in degrees north of every step's area, 0.002
// degree from it, inside the map of the report page (whose margin is at
// least a nautical mile): the check finds none of its cells, the relief of
// --report draws it.  Compressed: its cells are many.
int writeModelBesideRoute(char** argv) {
  const orvek::RunData run = orvek::testing::projectedRun();
  double north = -90, west = 180, east = -180;
  for (int p = 1; p <= run.parameters.pointCount; ++p) {
    for (const int v : {orvek::LeftSplay, orvek::WithDecrement, orvek::RightSplay}) {
      north = std::max(north, double{run.table(v, orvek::LAT, p)});
      west = std::min(west, double{run.table(v, orvek::LONG, p)});
      east = std::max(east, double{run.table(v, orvek::LONG, p)});
    }
  }
  const int columns = std::atoi(argv[3]), rows = std::atoi(argv[4]);
  const double cell = std::atof(argv[5]);
  return writeModelAt(argv[2], "EPSG:4326", columns, rows, cell, (west + east) / 2.0,
                      north + 0.002 + cell * rows / 2.0, "COMPRESS=DEFLATE");
}

long peakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int runCheck(int argc, char** argv) {
  const int runs = std::max(1, std::atoi(argv[2]));
  const std::vector<std::string> files(argv + 3, argv + argc);
  const orvek::RunData run = orvek::testing::projectedRun();
  using Clock = std::chrono::steady_clock;
  const auto openStart = Clock::now();
  orvek::TerrainModel model(files);
  const char* corridor = std::getenv("ORVEK_BENCHMARK_CORRIDOR_NM");
  orvek::TerrainRoute route = orvek::terrainRouteOf(run.table, run.parameters.pointCount,
                                                    splayOn(run));
  route.corridorWidthNm = corridor ? std::atof(corridor) : 0.0;
  const double openSeconds = std::chrono::duration<double>(Clock::now() - openStart).count();
  std::vector<double> seconds;
  orvek::TerrainCheckResult result;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    result = orvek::checkTerrain(route, {2000.0f, 2000.0f, 0.0f}, model);
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  const double best = *std::min_element(seconds.begin(), seconds.end());
  std::printf("points %d, steps %zu: %d CLEAR, %d BELOW, %d NO DATA; profile stations %zu\n",
              run.parameters.pointCount, result.steps.size(), result.clearSteps,
              result.belowSteps, result.noDataSteps, result.profile.size());
  std::printf("heights %s\n", model.heightTreatmentText().c_str());
  std::printf("model %lld x %lld cells, opened in %.1f ms\n",
              static_cast<long long>(model.columns()), static_cast<long long>(model.rows()),
              openSeconds * 1000);
  std::printf("cells checked per run %lld\n", static_cast<long long>(result.cellsChecked));
  std::printf("check: first run %.1f ms, best of %d %.1f ms\n", seconds.front() * 1000, runs,
              best * 1000);
  std::printf("cells per second: first run %.1f million, best %.1f million\n",
              static_cast<double>(result.cellsChecked) / seconds.front() / 1e6,
              static_cast<double>(result.cellsChecked) / best / 1e6);
  std::printf("peak resident memory %.1f MB\n", static_cast<double>(peakResidentKilobytes()) / 1024);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  try {
    if (mode == "extent" && argc == 2) return printExtent();
    if (mode == "tile" && argc >= 6) return writeTile(argc, argv);
    if (mode == "small" && argc == 7) return writeSmallModel(argv);
    if (mode == "beside" && argc == 6) return writeModelBesideRoute(argv);
    if (mode == "check" && argc >= 4) return runCheck(argc, argv);
  } catch (const orvek::FileError& error) {
    std::cerr << "file error: " << error.cause() << ": " << error.path() << " " << error.detail()
              << "\n";
    return 2;
  } catch (const orvek::RunStop&) {
    std::cerr << "the projection stopped\n";
    return 1;
  }
  std::cerr << "usage: terrain_benchmark extent | tile FILE WEST NORTH CELLS_PER_DEGREE "
               "[OPTION...] | small FILE CRS COLUMNS ROWS CELL_SIZE | beside FILE COLUMNS ROWS "
               "CELL_DEGREES | check RUNS MODEL_FILE...\n";
  return 64;
}
