// Terrain models made by the tests with GDAL: small GeoTIFFs with heights
// from a function of the cell, and the track tables that fly over them.
#pragma once

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/track_table.h"
#include "terrain/terrain_check.h"

namespace orvek::testing {

// A north-up grid: the top-left corner, the cell size, the CRS as GDAL
// takes it from the user ("EPSG:4326", "EPSG:32617"; empty for none).
struct ModelGrid {
  int columns = 64;
  int rows = 64;
  double west = 10.0;  // x of the left edge
  double north = 1.0;  // y of the top edge
  double cellWidth = 1.0 / 128.0;
  double cellHeight = 1.0 / 128.0;
  std::string crs = "EPSG:4326";

  // Model x and y of the centre of cell (column, row).
  double centreX(int column) const { return west + (column + 0.5) * cellWidth; }
  double centreY(int row) const { return north - (row + 0.5) * cellHeight; }
};

struct ModelBand {
  GDALDataType type = GDT_Float32;
  std::string unit;  // "" for metres, "ft", "US survey foot", ...
  std::optional<double> nodata;
};

using HeightOfCell = std::function<double(int column, int row)>;

// Writes a one-band GeoTIFF (created or replaced) with the heights given
// cell by cell in the band's unit; creation options of GDAL's GeoTIFF
// driver as "TILED=YES".
inline void writeModel(const std::string& fileName, const ModelGrid& grid, const ModelBand& band,
                       const HeightOfCell& height,
                       const std::vector<std::string>& creationOptions = {}) {
  GDALAllRegister();
  GDALDriverH driver = GDALGetDriverByName("GTiff");
  std::vector<char*> options;
  for (const std::string& option : creationOptions) {
    options.push_back(const_cast<char*>(option.c_str()));
  }
  options.push_back(nullptr);
  GDALDatasetH dataset = GDALCreate(driver, fileName.c_str(), grid.columns, grid.rows, 1,
                                    band.type, options.data());
  if (!dataset) throw std::runtime_error("cannot create the test model " + fileName);
  double transform[6] = {grid.west, grid.cellWidth, 0.0, grid.north, 0.0, -grid.cellHeight};
  GDALSetGeoTransform(dataset, transform);
  if (!grid.crs.empty()) {
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    OSRSetFromUserInput(srs, grid.crs.c_str());
    GDALSetSpatialRef(dataset, srs);
    OSRDestroySpatialReference(srs);
  }
  GDALRasterBandH raster = GDALGetRasterBand(dataset, 1);
  if (!band.unit.empty()) GDALSetRasterUnitType(raster, band.unit.c_str());
  if (band.nodata) GDALSetRasterNoDataValue(raster, *band.nodata);
  std::vector<double> row(static_cast<std::size_t>(grid.columns));
  for (int r = 0; r < grid.rows; ++r) {
    for (int c = 0; c < grid.columns; ++c) row[static_cast<std::size_t>(c)] = height(c, r);
    if (GDALRasterIO(raster, GF_Write, 0, r, grid.columns, 1, row.data(), grid.columns, 1,
                     GDT_Float64, 0, 0) != CE_None) {
      GDALClose(dataset);
      throw std::runtime_error("cannot write the test model " + fileName);
    }
  }
  GDALClose(dataset);
}

// Points between a CRS and WGS 84 longitude/latitude, through GDAL.
class CrsPoints {
 public:
  explicit CrsPoints(const std::string& crs)
      : crs_(OSRNewSpatialReference(nullptr)), wgs84_(OSRNewSpatialReference(nullptr)) {
    OSRSetFromUserInput(crs_, crs.c_str());
    OSRSetFromUserInput(wgs84_, "EPSG:4326");
    OSRSetAxisMappingStrategy(crs_, OAMS_TRADITIONAL_GIS_ORDER);
    OSRSetAxisMappingStrategy(wgs84_, OAMS_TRADITIONAL_GIS_ORDER);
    toLonLat_ = OCTNewCoordinateTransformation(crs_, wgs84_);
    toCrs_ = OCTNewCoordinateTransformation(wgs84_, crs_);
  }
  ~CrsPoints() {
    OCTDestroyCoordinateTransformation(toLonLat_);
    OCTDestroyCoordinateTransformation(toCrs_);
    OSRDestroySpatialReference(crs_);
    OSRDestroySpatialReference(wgs84_);
  }
  CrsPoints(const CrsPoints&) = delete;
  CrsPoints& operator=(const CrsPoints&) = delete;

  void lonLatOf(double x, double y, double& lon, double& lat) const {
    OCTTransform(toLonLat_, 1, &x, &y, nullptr);
    lon = x;
    lat = y;
  }
  void pointOf(double lon, double lat, double& x, double& y) const {
    OCTTransform(toCrs_, 1, &lon, &lat, nullptr);
    x = lon;
    y = lat;
  }

 private:
  OGRSpatialReferenceH crs_;
  OGRSpatialReferenceH wgs84_;
  OGRCoordinateTransformationH toLonLat_ = nullptr;
  OGRCoordinateTransformationH toCrs_ = nullptr;
};

// One point of a route built straight into a track table: the main path
// at (lat, lon) with its true altitude and track distance; the splay
// corners beside it, set apart by the caller.
struct RoutePoint {
  float latitude;
  float longitude;
  float elevFeet;
  float trackFeet;
};

inline void setMainPoint(TrackTable& table, int point, const RoutePoint& p) {
  for (const int variant : {WithDecrement, WithoutDecrement}) {
    table(variant, LAT, point) = p.latitude;
    table(variant, LONG, point) = p.longitude;
    table(variant, Elev, point) = p.elevFeet;
    table(variant, Palt, point) = p.elevFeet;
    table(variant, TRK, point) = p.trackFeet;
  }
}

inline void setSplayPoint(TrackTable& table, int variant, int point, float latitude,
                          float longitude, float elevFeet) {
  table(variant, LAT, point) = latitude;
  table(variant, LONG, point) = longitude;
  table(variant, Elev, point) = elevFeet;
}

// A route due east along one latitude with its splay corners `halfWidthDeg`
// north (left) and south (right) of it: point k at longitude
// firstLongitude + (k - 1) x stepDeg, true altitude elevFeet[k - 1], track
// distance (k - 1) x stepFeet.
inline TrackTable eastboundRoute(float latitude, float firstLongitude, float stepDeg,
                                 float halfWidthDeg, const std::vector<float>& elevFeet,
                                 float stepFeet) {
  TrackTable table;
  table.reset();
  for (std::size_t i = 0; i < elevFeet.size(); ++i) {
    const int point = static_cast<int>(i) + 1;
    const float longitude = firstLongitude + static_cast<float>(i) * stepDeg;
    setMainPoint(table, point,
                 {latitude, longitude, elevFeet[i], static_cast<float>(i) * stepFeet});
    setSplayPoint(table, LeftSplay, point, latitude + halfWidthDeg, longitude,
                  elevFeet[i] - 2000.0f);
    setSplayPoint(table, RightSplay, point, latitude - halfWidthDeg, longitude,
                  elevFeet[i] - 2000.0f);
  }
  return table;
}

// The grid of the hand-worked tests: ModelGrid{}, 64 x 64 WGS 84 cells of
// 1/128 degree from 10 E, 1 N.  Column c spans longitudes 10 + c/128 to
// 10 + (c + 1)/128, row r latitudes 1 - (r + 1)/128 to 1 - r/128; every
// coordinate used is a multiple of 1/256 degree, exact in a float.
constexpr float TEST_CELL_DEG = 1.0f / 128.0f;
inline float longitudeOfColumn(float column) { return 10.0f + column * TEST_CELL_DEG; }
inline float latitudeOfRow(float row) { return 1.0f - row * TEST_CELL_DEG; }

// Flat ground at 0 with a block of cells at `feet`.
struct Mesa {
  int firstColumn, lastColumn, firstRow, lastRow;
  double feet;
  double feetAt(int column, int row) const {
    const bool on = column >= firstColumn && column <= lastColumn && row >= firstRow &&
                    row <= lastRow;
    return on ? feet : 0.0;
  }
};

// The mesa written in the band's unit: feet for "ft", US survey feet for
// "US survey foot", metres otherwise.
inline void writeMesaModel(const std::string& name, const Mesa& mesa,
                           const ModelBand& band = ModelBand{GDT_Float32, "ft", {}},
                           const ModelGrid& grid = ModelGrid{}) {
  const double unitsPerFoot = band.unit == "ft"               ? 1.0
                              : band.unit == "US survey foot" ? 0.3048 / (1200.0 / 3937.0)
                                                              : 0.3048;
  writeModel(name, grid, band,
             [&](int c, int r) { return mesa.feetAt(c, r) * unitsPerFoot; });
}

// Six points eastward along row 32 (latitude 0.75) from column 8.5, four
// columns apart, splay 3.5 rows to each side: step N covers columns
// 4N + 4.5 to 4N + 8.5 and rows 28.5 to 35.5, so it touches columns
// 4N + 4 to 4N + 8 of rows 28 to 35, 40 cells.  True altitude 10000 ft at
// point 1, 1000 ft less at each point; half a nautical mile per step.
inline TrackTable sixPointRoute() {
  return eastboundRoute(latitudeOfRow(32.0f), longitudeOfColumn(8.5f), 4.0f * TEST_CELL_DEG,
                        3.5f * TEST_CELL_DEG,
                        {10000.0f, 9000.0f, 8000.0f, 7000.0f, 6000.0f, 5000.0f}, 3038.05785f);
}

// The mesa under steps 3 and 4 of sixPointRoute (columns 20-21, rows
// 30-31, 5500 ft): steps 1 to 5 CLEAR, CLEAR, BELOW, BELOW, CLEAR with
// least clearances 9000, 8000, 1500, 1125 and 5000 ft (the path taken at
// its lowest over each cell).
inline Mesa mesaUnderSteps3And4() { return {20, 21, 30, 31, 5500.0}; }
inline const std::vector<std::string> MESA_VERDICTS = {"CLEAR", "CLEAR", "BELOW", "BELOW",
                                                       "CLEAR"};

// The check of a route straight from a track table, with one clearance for
// every step.
inline TerrainCheckResult checkTableRoute(const TrackTable& table, int pointCount, bool splayOn,
                                          float clearanceFeet, TerrainModel& model) {
  return checkTerrain(terrainRouteOf(table, pointCount, splayOn), {clearanceFeet, clearanceFeet},
                      model);
}

// The verdict of every step, as the check's tables write it.
inline std::vector<std::string> verdicts(const TerrainCheckResult& result) {
  std::vector<std::string> texts;
  for (const TerrainStepResult& step : result.steps) texts.push_back(verdictText(step.verdict));
  return texts;
}

}  // namespace orvek::testing
