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
// cell by cell in the band's unit.
inline void writeModel(const std::string& fileName, const ModelGrid& grid, const ModelBand& band,
                       const HeightOfCell& height) {
  GDALAllRegister();
  GDALDriverH driver = GDALGetDriverByName("GTiff");
  GDALDatasetH dataset =
      GDALCreate(driver, fileName.c_str(), grid.columns, grid.rows, 1, band.type, nullptr);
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

// WGS 84 longitude/latitude of a point of a CRS, through GDAL.
inline void lonLatOf(const std::string& crs, double x, double y, double& lon, double& lat) {
  OGRSpatialReferenceH from = OSRNewSpatialReference(nullptr);
  OGRSpatialReferenceH to = OSRNewSpatialReference(nullptr);
  OSRSetFromUserInput(from, crs.c_str());
  OSRSetFromUserInput(to, "EPSG:4326");
  OSRSetAxisMappingStrategy(from, OAMS_TRADITIONAL_GIS_ORDER);
  OSRSetAxisMappingStrategy(to, OAMS_TRADITIONAL_GIS_ORDER);
  OGRCoordinateTransformationH transformation = OCTNewCoordinateTransformation(from, to);
  OCTTransform(transformation, 1, &x, &y, nullptr);
  lon = x;
  lat = y;
  OCTDestroyCoordinateTransformation(transformation);
  OSRDestroySpatialReference(from);
  OSRDestroySpatialReference(to);
}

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

}  // namespace orvek::testing
