#include "obstacles/obstacle_file.h"

#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>

#include "model/longitude_wrap.h"
#include "model/run_stop.h"
#include "obstacles/obstacle_crs.h"
#include "obstacles/obstacle_fields.h"
#include "gdal/gdal_handles.h"
#include "gdal/gdal_input_files.h"
#include "gdal/gdal_messages.h"
#include "gdal/gdal_setup.h"
#include "text/file_digest.h"
#include "text/file_path.h"
#include "gdal/local_input_check.h"
#include "text/number_text.h"
#include "text/visible_text.h"

namespace orvek {

namespace {

namespace fs = std::filesystem;
using obstacle_fields::LayerFields;

constexpr const char* OBSTACLE_FILE = "the obstacle file";

// The files GDAL may open beside an obstacle file: a shapefile's parts and
// indexes, a CSV's column types, a GeoPackage's (SQLite's) journals.
constexpr const char* SIDE_FILE_EXTENSIONS[] = {".shx", ".dbf", ".prj", ".cpg", ".qix",
                                                ".sbn", ".sbx", ".SHX", ".DBF", ".PRJ",
                                                ".CPG", ".QIX", ".SBN", ".SBX",
                                                ".csvt", ".CSVT"};
constexpr const char* SIDE_FILE_ENDINGS[] = {"-wal", "-shm", "-journal"};

// The CSV driver's columns of longitude and latitude.
constexpr const char* CSV_OPEN_OPTIONS[] = {"X_POSSIBLE_NAMES=lon,longitude,x",
                                            "Y_POSSIBLE_NAMES=lat,latitude,y",
                                            "KEEP_GEOM_COLUMNS=NO", nullptr};
// The names of those columns that say longitude; the driver takes the
// first column that bears any of them.
constexpr const char* CSV_LONGITUDE_NAMES[] = {"lon", "longitude"};
constexpr const char* CSV_X_NAMES[] = {"lon", "longitude", "x"};
// A CSV header longer than this is not read for its column names.
constexpr std::size_t MAX_CSV_HEADER_BYTES = 1 << 16;

// Points are transformed this many at a time.
constexpr std::size_t TRANSFORM_BATCH = 65536;

// The file (or the archive it is read from), a vector VRT's sources and
// every side file GDAL may read with them must be regular files: none may
// hold the run up.
void checkObstacleInputFiles(const std::string& name) {
  checkGdalInputFiles(name, OBSTACLE_FILE);
  if (isVirtualFileName(name)) return;
  const fs::path path(name);
  std::vector<std::string> sides;
  for (const char* extension : SIDE_FILE_EXTENSIONS) {
    sides.push_back((path.parent_path() / path.stem()).string() + extension);
  }
  for (const char* ending : SIDE_FILE_ENDINGS) sides.push_back(name + ending);
  for (const std::string& side : sides) {
    std::error_code error;
    if (side != name && fs::exists(side, error)) {
      checkLocalInputFile(side, "a side file of the obstacle file");
    }
  }
}

// A column name of a CSV header as the driver compares it: without the
// quotation marks and blanks around it, in lower case.
std::string csvColumnName(const std::string& field) {
  std::size_t first = 0;
  std::size_t last = field.size();
  while (first < last && (field[first] == ' ' || field[first] == '"')) ++first;
  while (last > first && (field[last - 1] == ' ' || field[last - 1] == '"' ||
                          field[last - 1] == '\r')) {
    --last;
  }
  std::string name = field.substr(first, last - first);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Whether the CSV's places come from a column named for longitude (lon or
// longitude, in any case), not from x: the first line's first column that
// the driver takes for x.  A UTF-8 byte order mark before it is skipped,
// as the driver skips it; the fields may be parted by commas, semicolons,
// tabs or bars.
bool csvPlacesAreLongitudes(const std::string& name) {
  VSILFILE* file = VSIFOpenL(name.c_str(), "rb");
  if (!file) return false;
  std::string header;
  char buffer[4096];
  while (header.size() < MAX_CSV_HEADER_BYTES && header.find('\n') == std::string::npos) {
    const std::size_t read = VSIFReadL(buffer, 1, sizeof buffer, file);
    if (read == 0) break;
    header.append(buffer, read);
  }
  VSIFCloseL(file);
  header = header.substr(0, header.find('\n'));
  if (header.rfind("\xEF\xBB\xBF", 0) == 0) header.erase(0, 3);
  std::size_t start = 0;
  while (start <= header.size()) {
    const std::size_t end = std::min(header.find_first_of(",;\t|", start), header.size());
    const std::string column = csvColumnName(header.substr(start, end - start));
    for (const char* x : CSV_X_NAMES) {
      if (column != x) continue;
      return std::any_of(std::begin(CSV_LONGITUDE_NAMES), std::end(CSV_LONGITUDE_NAMES),
                         [&](const char* longitude) { return column == longitude; });
    }
    start = end + 1;
  }
  return false;
}

GdalDataset openObstacleDataset(const std::string& name, const std::string& path,
                            const GdalMessages& messages) {
  GDALDriverH driver = GDALIdentifyDriverEx(name.c_str(), GDAL_OF_VECTOR, nullptr, nullptr);
  const bool csv = driver && EQUAL(GDALGetDriverShortName(driver), "CSV");
  const unsigned flags = GDAL_OF_VECTOR | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR;
  GdalDataset dataset(
      GDALOpenEx(name.c_str(), flags, nullptr, csv ? CSV_OPEN_OPTIONS : nullptr, nullptr));
  if (!dataset) {
    throw FileError("cannot open the obstacle file", path,
                    messages.text("GDAL does not read it as a vector file"));
  }
  return dataset;
}

// Where a layer's coordinates are taken to lie.
enum class LayerCrsSource {
  Own,             // the layer's own CRS (a GeoJSON without one has WGS 84)
  CsvLongitudes,   // a CSV with columns named for longitude and latitude: WGS 84
  Stated,          // --obstacle-crs, for a layer that has none
  None,            // none at all: taken as WGS 84, with a warning
};

// What the reader keeps of a file while it reads its layers.
struct FileReading {
  std::string name;      // as given
  std::string path;      // for the messages
  std::string fileName;  // the last part of the name, for the names made up
  bool csvLongitudes = false;  // a CSV whose places are in lon/lat columns
  const ObstacleFileOptions* options = nullptr;
  int fileIndex = 0;
  std::int64_t notPoints = 0;
  std::int64_t withoutTop = 0;
  ObstacleFile file;
};

// The points of one layer, as the layer gives them, beside its obstacles.
struct LayerPoints {
  std::vector<double> x;
  std::vector<double> y;
  std::vector<GIntBig> featureIds;
};

std::string featureText(const std::string& layerName, GIntBig featureId, const Obstacle& obstacle) {
  return "layer '" + visibleText(layerName) + "', feature " + std::to_string(featureId) + " ('" +
         visibleText(obstacle.name) + "')";
}

// Reads the features of the layer: its point obstacles go to the file,
// their coordinates to `points`; the others are counted.
void readLayerFeatures(OGRLayerH layer, const std::string& layerName, const LayerFields& fields,
                       FileReading& reading, LayerPoints& points) {
  OGR_L_ResetReading(layer);
  for (;;) {
    const OgrFeature feature(OGR_L_GetNextFeature(layer));
    if (!feature) break;
    OGRGeometryH geometry = OGR_F_GetGeometryRef(feature.get());
    if (!geometry || wkbFlatten(OGR_G_GetGeometryType(geometry)) != wkbPoint ||
        OGR_G_IsEmpty(geometry)) {
      ++reading.notPoints;
      continue;
    }
    const std::optional<double> top = obstacle_fields::topFeet(feature.get(), fields);
    if (!top) {
      ++reading.withoutTop;
      continue;
    }
    const GIntBig featureId = OGR_F_GetFID(feature.get());
    Obstacle obstacle;
    obstacle.name = obstacle_fields::fieldName(feature.get(), fields);
    if (obstacle.name.empty()) {
      obstacle.name = reading.fileName + ":" + layerName + ":" + std::to_string(featureId);
    }
    obstacle.topFeet = *top;
    obstacle.fileIndex = reading.fileIndex;
    reading.file.obstacles.push_back(std::move(obstacle));
    points.x.push_back(OGR_G_GetX(geometry, 0));
    points.y.push_back(OGR_G_GetY(geometry, 0));
    points.featureIds.push_back(featureId);
  }
}

// The layer's points transformed from its CRS to WGS 84 longitude and
// latitude, each flagged when it could not be.
std::vector<int> transformToWgs84(OGRSpatialReferenceH crs, const std::string& layerName,
                                  const FileReading& reading, LayerPoints& points,
                                  const GdalMessages& messages) {
  OGRSpatialReferenceH source = OSRClone(crs);
  OGRSpatialReferenceH wgs84 = OSRNewSpatialReference(nullptr);
  OSRSetWellKnownGeogCS(wgs84, "WGS84");
  OSRSetAxisMappingStrategy(wgs84, OAMS_TRADITIONAL_GIS_ORDER);
  OGRCoordinateTransformationH transformation = OCTNewCoordinateTransformation(source, wgs84);
  OSRDestroySpatialReference(source);
  OSRDestroySpatialReference(wgs84);
  if (!transformation) {
    throw FileError("cannot transform the obstacle file's coordinates to WGS 84", reading.path,
                    "layer '" + visibleText(layerName) + "': " +
                        messages.text("GDAL finds no transformation from its CRS"));
  }
  std::vector<int> transformed(points.x.size(), 0);
  for (std::size_t first = 0; first < points.x.size(); first += TRANSFORM_BATCH) {
    const std::size_t count = std::min(TRANSFORM_BATCH, points.x.size() - first);
    OCTTransformEx(transformation, static_cast<int>(count), points.x.data() + first,
                   points.y.data() + first, nullptr, transformed.data() + first);
  }
  OCTDestroyCoordinateTransformation(transformation);
  return transformed;
}

// Why the coordinates of a layer without a CRS of its own were taken as
// WGS 84 longitude/latitude, for a message.
std::string wgs84Reason(LayerCrsSource source) {
  return source == LayerCrsSource::CsvLongitudes
             ? "the CSV's columns are named for longitude and latitude, so they are taken as "
               "WGS 84 longitude/latitude"
             : "the layer has no coordinate reference system, so its coordinates are taken as "
               "WGS 84 longitude/latitude";
}

// Places the layer's obstacles (from `first` on) at their points.  With a
// CRS the points have been transformed (`transformed` flags those that
// could be); without one they must lie within +-180/+-90.
void placeLayerObstacles(const std::string& layerName, LayerCrsSource source,
                         const std::vector<int>& transformed, const LayerPoints& points,
                         std::size_t first, FileReading& reading) {
  const bool hasCrs = source == LayerCrsSource::Own || source == LayerCrsSource::Stated;
  for (std::size_t i = 0; i < points.x.size(); ++i) {
    Obstacle& obstacle = reading.file.obstacles[first + i];
    const double lon = points.x[i];
    const double lat = points.y[i];
    auto place = [&] {
      return "longitude " + decimalText(lon, 6) + ", latitude " + decimalText(lat, 6);
    };
    if (!hasCrs && !(lon >= -180.0 && lon <= 180.0 && lat >= -90.0 && lat <= 90.0)) {
      throw FileError("a feature of the obstacle file lies beyond +-180/+-90 degrees", reading.path,
                      featureText(layerName, points.featureIds[i], obstacle) + ": " + place() +
                          "; " + wgs84Reason(source),
                      "State the file's coordinate reference system with --obstacle-crs "
                      "(EPSG:2056, say), or correct the feature.");
    }
    if (hasCrs && !(transformed[i] && std::isfinite(lon) && lat >= -90.0 && lat <= 90.0)) {
      throw FileError("a feature of the obstacle file cannot be placed on WGS 84", reading.path,
                      featureText(layerName, points.featureIds[i], obstacle) +
                          (transformed[i] ? ": it comes out at " + place()
                                          : ": its coordinates cannot be transformed"));
    }
    obstacle.latDeg = lat;
    obstacle.lonDeg = lon;
    if (lon < -180.0 || lon > 180.0) obstacle.lonDeg = wrappedLongitudeDeg(lon);
  }
}

void readLayer(OGRLayerH layer, FileReading& reading) {
  GdalMessages messages;
  const std::string layerName = OGR_L_GetName(layer);
  OGRFeatureDefnH definition = OGR_L_GetLayerDefn(layer);
  if (OGR_FD_GetGeomFieldCount(definition) == 0) {
    throw FileError("a layer of the obstacle file has no coordinates", reading.path,
                    "layer '" + visibleText(layerName) + "' has no geometry and " +
                        obstacle_fields::fieldListText(definition),
                    "A CSV file needs its places in the columns lon and lat, longitude and "
                    "latitude, or x and y.");
  }
  const LayerFields fields =
      obstacle_fields::chooseLayerFields(definition, *reading.options, reading.path, layerName);
  reading.file.facts.layers.push_back({layerName, fields.height, {}});
  const std::size_t first = reading.file.obstacles.size();
  LayerPoints points;
  readLayerFeatures(layer, layerName, fields, reading, points);
  if (messages.anyFailure()) {
    throw FileError("cannot read the obstacle file", reading.path,
                    "layer '" + visibleText(layerName) + "': " + messages.text(""));
  }
  OGRSpatialReferenceH crs = OGR_L_GetSpatialRef(layer);
  SpatialReference stated;
  LayerCrsSource source = LayerCrsSource::Own;
  if (!crs && reading.csvLongitudes) {
    source = LayerCrsSource::CsvLongitudes;
  } else if (!crs && reading.options->crs) {
    stated = crsFromUserText(*reading.options->crs);
    if (!stated) {
      throw FileError("the coordinate reference system of --obstacle-crs is not understood",
                      reading.path, "'" + visibleText(*reading.options->crs) + "'");
    }
    crs = stated.get();
    source = LayerCrsSource::Stated;
  } else if (!crs) {
    source = LayerCrsSource::None;
  }
  std::string& coordinates = reading.file.facts.layers.back().coordinates;
  std::vector<int> transformed;
  switch (source) {
    case LayerCrsSource::Own:
      coordinates = crsNameText(crs);
      break;
    case LayerCrsSource::Stated:
      coordinates = crsNameText(crs) + ", by --obstacle-crs";
      break;
    case LayerCrsSource::CsvLongitudes:
      coordinates = "WGS 84 longitude/latitude, by the CSV's column names";
      break;
    case LayerCrsSource::None:
      coordinates = "none: taken as WGS 84 longitude/latitude";
      reading.file.facts.warnings.push_back(
          "layer '" + visibleText(layerName) + "' of the obstacle file " + reading.path +
          " has no coordinate reference system; its coordinates are taken as WGS 84 "
          "longitude/latitude (state its CRS with --obstacle-crs)");
      break;
  }
  if (crs) transformed = transformToWgs84(crs, layerName, reading, points, messages);
  placeLayerObstacles(layerName, source, transformed, points, first, reading);
}

std::string skippedWarning(const FileReading& reading) {
  const std::int64_t skipped = reading.notPoints + reading.withoutTop;
  return std::to_string(skipped) + (skipped == 1 ? " feature" : " features") +
         " of the obstacle file " + reading.path + " skipped: " +
         std::to_string(reading.notPoints) + " not a point, " +
         std::to_string(reading.withoutTop) +
         " without a number in the height field (or with one beyond +-100,000 ft)";
}

}  // namespace

ObstacleFile readObstacleFile(const std::string& name, const ObstacleFileOptions& options,
                              int fileIndex) {
  FileReading reading;
  reading.name = name;
  reading.file.facts.fullPath = isVirtualFileName(name) ? name : workingFolderPath(name);
  reading.path = visibleText(reading.file.facts.fullPath);
  reading.fileName = fs::path(name).filename().string();
  reading.options = &options;
  reading.fileIndex = fileIndex;
  checkObstacleInputFiles(name);
  {
    prepareGdal();
    GdalMessages messages;
    const GdalDataset dataset = openObstacleDataset(name, reading.path, messages);
    GDALDriverH driver = GDALGetDatasetDriver(dataset.get());
    reading.csvLongitudes = driver && EQUAL(GDALGetDriverShortName(driver), "CSV") &&
                            csvPlacesAreLongitudes(name);
    const int layers = GDALDatasetGetLayerCount(dataset.get());
    for (int i = 0; i < layers; ++i) readLayer(GDALDatasetGetLayer(dataset.get(), i), reading);
  }
  ObstacleFileFacts& facts = reading.file.facts;
  facts.obstaclesRead = static_cast<std::int64_t>(reading.file.obstacles.size());
  facts.featuresSkipped = reading.notPoints + reading.withoutTop;
  if (facts.featuresSkipped > 0) {
    facts.warnings.insert(facts.warnings.begin(), skippedWarning(reading));
  }
  facts.sha256 = isVirtualFileName(name) ? std::string() : sha256OfFile(RunFolder{}, name);
  return std::move(reading.file);
}

}  // namespace orvek
