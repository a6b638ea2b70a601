#include "terrain/terrain_model.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <gdal_vrt.h>
#include <ogr_srs_api.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>
#include <mutex>

#include "model/constants.h"
#include "model/run_stop.h"
#include "terrain/gdal_messages.h"
#include "text/text_files.h"
#include "text/visible_text.h"

namespace orvek {

// Everything of one file that a mosaic needs to share.
struct TerrainFileFacts {
  std::string path;
  int columns = 0;
  int rows = 0;
  GDALDataType type = GDT_Unknown;
  std::array<double, 6> geoTransform{};
  std::string unitText;
  double scale = 1.0;
  double offset = 0.0;
  bool hasNodata = false;
  double nodata = 0.0;  // as GDAL gives it
};

namespace {

using FileFacts = TerrainFileFacts;

// Outside any operation (closing a dataset, the final release) GDAL's
// messages are dropped rather than printed raw.
void CPL_STDCALL dropGdalMessage(CPLErr, CPLErrorNum, const char*) {}

// Once for the process, whichever thread opens a model first.
void prepareGdal() {
  static std::once_flag once;
  std::call_once(once, [] {
    CPLSetErrorHandler(&dropGdalMessage);
    GDALAllRegister();
    GDALSetCacheMax64(TERRAIN_BLOCK_CACHE_BYTES);
  });
}

// A name GDAL reads without the working folder: a virtual file system path
// (/vsicurl/...) or a URL.
bool isVirtualName(const std::string& name) {
  return name.rfind("/vsi", 0) == 0 || name.find("://") != std::string::npos;
}

std::string modelPath(const std::string& name) {
  return isVirtualName(name) ? name : fullPath(name);
}

// What a file that is not a regular file is, for the messages.
const char* fileKind(const std::filesystem::file_status& status) {
  switch (status.type()) {
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::fifo: return "a FIFO (named pipe)";
    case std::filesystem::file_type::socket: return "a socket";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block: return "a device";
    default: return "not a regular file";
  }
}

// A file GDAL would hang on or read without end: reading a FIFO waits for
// a writer, a device may never end.
bool mayHoldUpReading(const std::filesystem::file_status& status) {
  using std::filesystem::file_type;
  return status.type() == file_type::fifo || status.type() == file_type::character ||
         status.type() == file_type::block || status.type() == file_type::socket;
}

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string lowerTrimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return lowerCase(text.substr(first, last - first + 1));
}

// A model file must be a regular file; a name that is not one of the
// folder (a virtual file, or a name GDAL takes apart itself) is left to
// GDAL.  Beside it, GDAL reads files named after it (name.aux.xml,
// name.tfw, name.ovr and the like) without asking: none of them may be a
// FIFO or a device, which would hold the run up for ever.
void checkModelFile(const std::string& name, const std::string& path) {
  if (isVirtualName(name)) return;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(name, error);
  if (error || status.type() == std::filesystem::file_type::not_found) return;
  if (status.type() != std::filesystem::file_type::regular) {
    throw FileError("the terrain model is not a regular file", visibleText(path),
                    std::string("it is ") + fileKind(status));
  }
  const std::filesystem::path file(path);
  const std::string fileName = file.filename().string();
  const std::string stem = lowerCase(fileName.substr(0, fileName.rfind('.')));
  std::filesystem::directory_iterator entries(
      file.parent_path(), std::filesystem::directory_options::skip_permission_denied, error);
  for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
    const std::string sibling = entries->path().filename().string();
    if (sibling == fileName || lowerCase(sibling).rfind(stem, 0) != 0) continue;
    std::error_code statusError;
    const std::filesystem::file_status siblingStatus = entries->status(statusError);
    if (statusError || !mayHoldUpReading(siblingStatus)) continue;
    throw FileError("a file beside the terrain model is not a regular file",
                    visibleText(entries->path().string()),
                    std::string("it is ") + fileKind(siblingStatus) +
                        ", and GDAL may read it with the model " + visibleText(fileName) +
                        " as a side file (such as .aux.xml or .tfw)",
                    "Remove or rename it.");
  }
}

struct SpatialReference {
  OGRSpatialReferenceH handle = nullptr;
  SpatialReference() = default;
  explicit SpatialReference(OGRSpatialReferenceH h) : handle(h) {}
  ~SpatialReference() {
    if (handle) OSRDestroySpatialReference(handle);
  }
  SpatialReference(const SpatialReference&) = delete;
  SpatialReference& operator=(const SpatialReference&) = delete;
};

OGRSpatialReferenceH newWgs84LonLat() {
  OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
  OSRSetWellKnownGeogCS(srs, "WGS84");
  OSRSetAxisMappingStrategy(srs, OAMS_TRADITIONAL_GIS_ORDER);
  return srs;
}

// The CRS of a dataset, cloned, in traditional GIS axis order; null when the
// dataset has none.
OGRSpatialReferenceH datasetCrs(GDALDatasetH dataset) {
  OGRSpatialReferenceH borrowed = GDALGetSpatialRef(dataset);
  if (!borrowed) return nullptr;
  OGRSpatialReferenceH srs = OSRClone(borrowed);
  OSRSetAxisMappingStrategy(srs, OAMS_TRADITIONAL_GIS_ORDER);
  return srs;
}

bool sameCrs(OGRSpatialReferenceH a, OGRSpatialReferenceH b) {
  if (!a || !b) return !a && !b;
  const char* options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES", nullptr};
  return OSRIsSameEx(a, b, options) != 0;
}

std::string crsDescription(OGRSpatialReferenceH srs) {
  if (!srs) return "none";
  const char* name = OSRGetName(srs);
  std::string text = name ? name : "unnamed";
  const char* authority = OSRGetAuthorityName(srs, nullptr);
  const char* code = OSRGetAuthorityCode(srs, nullptr);
  if (authority && code) text += std::string(" (") + authority + ":" + code + ")";
  return text;
}

// Opens one file and checks band 1; throws FileError naming the file.
GDALDatasetH openModelFile(const std::string& name, const std::string& rawPath, FileFacts& facts) {
  const std::string path = visibleText(rawPath);
  checkModelFile(name, rawPath);
  GdalMessages messages;
  GDALDatasetH dataset = GDALOpenEx(name.c_str(),
                                    GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                                    nullptr, nullptr, nullptr);
  if (!dataset) {
    throw FileError("cannot open the terrain model", path,
                    messages.text("GDAL does not read it as a raster"));
  }
  auto refuse = [&](const std::string& cause, const std::string& detail) {
    GDALClose(dataset);
    throw FileError(cause, path, detail);
  };
  if (GDALGetRasterCount(dataset) < 1) {
    refuse("the terrain model has no band", "a raster with its heights in band 1 is needed");
  }
  GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
  const GDALDataType type = GDALGetRasterDataType(band);
  if (type == GDT_Unknown || GDALDataTypeIsComplex(type)) {
    refuse("band 1 of the terrain model is not numeric",
           std::string("it holds ") + GDALGetDataTypeName(type) + " values");
  }
  facts.path = path;
  facts.columns = GDALGetRasterXSize(dataset);
  facts.rows = GDALGetRasterYSize(dataset);
  facts.type = type;
  if (GDALGetGeoTransform(dataset, facts.geoTransform.data()) != CE_None) {
    refuse("the terrain model has no georeferencing",
           "GDAL finds no geotransform that places its cells on the earth");
  }
  const std::array<double, 6>& g = facts.geoTransform;
  const double determinant = g[1] * g[5] - g[2] * g[4];
  if (!(std::isfinite(determinant) && determinant != 0.0)) {
    refuse("the terrain model has no usable georeferencing", "its cells have no area");
  }
  const char* unit = GDALGetRasterUnitType(band);
  facts.unitText = unit ? unit : "";
  int hasScale = 0;
  int hasOffset = 0;
  const double scale = GDALGetRasterScale(band, &hasScale);
  const double offset = GDALGetRasterOffset(band, &hasOffset);
  facts.scale = hasScale ? scale : 1.0;
  facts.offset = hasOffset ? offset : 0.0;
  int hasNodata = 0;
  const double nodata = GDALGetRasterNoDataValue(band, &hasNodata);
  facts.hasNodata = hasNodata != 0;
  facts.nodata = nodata;
  return dataset;
}

// The second and later files of a mosaic must match the first.
void checkMosaicFile(const FileFacts& first, OGRSpatialReferenceH firstCrs,
                     const FileFacts& file, OGRSpatialReferenceH fileCrs) {
  auto cellsDiffer = [](double a, double b) {
    return std::fabs(a - b) > 1e-9 * std::max(std::fabs(a), std::fabs(b));
  };
  const auto& g = file.geoTransform;
  const auto& f = first.geoTransform;
  if (!sameCrs(firstCrs, fileCrs)) {
    throw FileError("the terrain model files differ in coordinate reference system", file.path,
                    "this file: " + crsDescription(fileCrs) +
                        "; the first file: " + crsDescription(firstCrs));
  }
  if (file.type != first.type) {
    throw FileError("the terrain model files differ in the type of their heights", file.path,
                    std::string("this file: ") + GDALGetDataTypeName(file.type) +
                        "; the first file: " + GDALGetDataTypeName(first.type));
  }
  if (g[2] != 0.0 || g[4] != 0.0 || f[2] != 0.0 || f[4] != 0.0 || !(g[1] > 0.0) ||
      !(g[5] < 0.0) || !(f[1] > 0.0) || !(f[5] < 0.0)) {
    throw FileError("the terrain model files cannot form a mosaic", file.path,
                    "a mosaic needs north-up files; this file or the first is rotated or "
                    "flipped");
  }
  if (cellsDiffer(g[1], f[1]) || cellsDiffer(g[5], f[5])) {
    throw FileError("the terrain model files differ in cell size", file.path,
                    "a mosaic needs files of one cell size");
  }
  if (lowerTrimmed(file.unitText) != lowerTrimmed(first.unitText) || file.scale != first.scale ||
      file.offset != first.offset) {
    throw FileError("the terrain model files differ in height unit, scale or offset", file.path,
                    "this file: \"" + visibleText(file.unitText) + "\"; the first file: \"" +
                        visibleText(first.unitText) + "\"");
  }
}

}  // namespace

bool heightUnitFromText(const std::string& unitText, HeightUnit& unit) {
  const std::string text = lowerTrimmed(unitText);
  if (text.empty() || text == "m" || text == "metre" || text == "metres" || text == "meter" ||
      text == "meters") {
    unit = {"metre", 1.0};
    return true;
  }
  if (text == "ft" || text == "foot" || text == "feet") {
    unit = {"foot", METRES_PER_FOOT};
    return true;
  }
  if (text == "us survey foot" || text == "ftus" || text == "us-ft" ||
      text == "us survey feet") {
    unit = {"US survey foot", METRES_PER_US_SURVEY_FOOT};
    return true;
  }
  return false;
}

struct TerrainModel::Gdal {
  // The files, open; a mosaic reads them through its own dataset, which
  // must be closed first.
  std::vector<GDALDatasetH> files;
  GDALDatasetH mosaic = nullptr;
  GDALDatasetH dataset = nullptr;  // the mosaic, or the one file
  GDALRasterBandH band = nullptr;
  OGRSpatialReferenceH crs = nullptr;
  OGRCoordinateTransformationH toModel = nullptr;
  OGRCoordinateTransformationH toLonLat = nullptr;

  ~Gdal() {
    if (toModel) OCTDestroyCoordinateTransformation(toModel);
    if (toLonLat) OCTDestroyCoordinateTransformation(toLonLat);
    if (crs) OSRDestroySpatialReference(crs);
    if (mosaic) GDALClose(mosaic);
    for (GDALDatasetH file : files) GDALClose(file);
  }
};

TerrainModel::TerrainModel(const std::vector<std::string>& fileNames) : gdal_(new Gdal) {
  if (fileNames.empty()) {
    throw FileError("no terrain model file given", "(none)");
  }
  prepareGdal();
  for (const std::string& name : fileNames) filePaths_.push_back(modelPath(name));
  const std::vector<FileFacts> facts = openFiles(fileNames);
  const bool sameNodata = joinMosaic(fileNames, facts);
  readGeoreferencing();
  readHeightDecoder(facts[0], sameNodata);
  const double circle = readCrs();
  findLongitudeExtent(circle);
  recordFileWindows(facts);
}

// Every file is opened and checked on its own first, so that an error names
// the file it comes from; all stay open, the first as the model of one file.
std::vector<FileFacts> TerrainModel::openFiles(const std::vector<std::string>& fileNames) {
  std::vector<FileFacts> facts(fileNames.size());
  SpatialReference firstCrs;
  for (std::size_t i = 0; i < fileNames.size(); ++i) {
    GDALDatasetH dataset = openModelFile(fileNames[i], filePaths_[i], facts[i]);
    gdal_->files.push_back(dataset);
    SpatialReference crs(datasetCrs(dataset));
    if (i == 0) {
      gdal_->dataset = dataset;
      firstCrs.handle = crs.handle ? OSRClone(crs.handle) : nullptr;
      continue;
    }
    checkMosaicFile(facts[0], firstCrs.handle, facts[i], crs.handle);
  }
  return facts;
}

namespace {

// Whether two files' nodata values are the same (NaN is NaN), or both have
// none.
bool sameNodata(const FileFacts& a, const FileFacts& b) {
  if (a.hasNodata != b.hasNodata) return false;
  return !a.hasNodata || a.nodata == b.nodata || (std::isnan(a.nodata) && std::isnan(b.nodata));
}

// Where a file of a mosaic lies in the mosaic's cells: its first column and
// row.  The files must lie on one grid: their corners whole cells apart.
struct MosaicPlace {
  std::int64_t column = 0;
  std::int64_t row = 0;
};

MosaicPlace mosaicPlace(const FileFacts& file, double west, double north, double cellWidth,
                        double cellHeight) {
  const double column = (file.geoTransform[0] - west) / cellWidth;
  const double row = (north - file.geoTransform[3]) / cellHeight;
  const double wholeColumn = std::round(column);
  const double wholeRow = std::round(row);
  if (std::fabs(column - wholeColumn) > 1e-3 || std::fabs(row - wholeRow) > 1e-3) {
    throw FileError("the terrain model files do not lie on one grid", file.path,
                    "its cells are offset from those of the first file by part of a cell");
  }
  return {static_cast<std::int64_t>(wholeColumn), static_cast<std::int64_t>(wholeRow)};
}

}  // namespace

// Several files become one mosaic: a virtual dataset that reads each file
// at its place.  Every file keeps its own nodata value: when they all have
// the same (or none) the cells are read as they are and the decoder sorts
// the nodata cells out; otherwise each file with a nodata value leaves its
// nodata cells unwritten, and the mosaic reads them as NaN.  Where files
// overlap, the later file's heights are taken.  True when the files share
// one nodata value.
bool TerrainModel::joinMosaic(const std::vector<std::string>& fileNames,
                              const std::vector<FileFacts>& facts) {
  if (fileNames.size() == 1) return true;
  const FileFacts& first = facts[0];
  const double cellWidth = first.geoTransform[1];
  const double cellHeight = -first.geoTransform[5];
  double west = first.geoTransform[0];
  double north = first.geoTransform[3];
  for (const FileFacts& file : facts) {
    west = std::min(west, file.geoTransform[0]);
    north = std::max(north, file.geoTransform[3]);
  }
  std::vector<MosaicPlace> places;
  std::int64_t columns = 0, rows = 0;
  for (const FileFacts& file : facts) {
    places.push_back(mosaicPlace(file, west, north, cellWidth, cellHeight));
    columns = std::max(columns, places.back().column + file.columns);
    rows = std::max(rows, places.back().row + file.rows);
  }
  if (columns > INT_MAX || rows > INT_MAX) {
    throw FileError("the terrain model files cannot form a mosaic", visibleText(filePaths_[0]),
                    "the mosaic would be more than " + std::to_string(INT_MAX) +
                        " cells wide or high");
  }
  const bool oneNodata = std::all_of(facts.begin(), facts.end(), [&](const FileFacts& file) {
    return sameNodata(file, first);
  });

  GdalMessages messages;
  gdal_->mosaic = static_cast<GDALDatasetH>(VRTCreate(static_cast<int>(columns),
                                                      static_cast<int>(rows)));
  gdal_->dataset = gdal_->mosaic;
  double transform[6] = {west, cellWidth, 0.0, north, 0.0, -cellHeight};
  GDALSetGeoTransform(gdal_->mosaic, transform);
  if (OGRSpatialReferenceH crs = GDALGetSpatialRef(gdal_->files[0])) {
    GDALSetSpatialRef(gdal_->mosaic, crs);
  }
  VRTAddBand(gdal_->mosaic, oneNodata ? first.type : GDT_Float32, nullptr);
  GDALRasterBandH band = GDALGetRasterBand(gdal_->mosaic, 1);
  if (!oneNodata) GDALSetRasterNoDataValue(band, std::numeric_limits<double>::quiet_NaN());
  for (std::size_t i = 0; i < facts.size(); ++i) {
    const FileFacts& file = facts[i];
    GDALRasterBandH source = GDALGetRasterBand(gdal_->files[i], 1);
    const int column = static_cast<int>(places[i].column);
    const int row = static_cast<int>(places[i].row);
    CPLErr added = CE_None;
    if (oneNodata || !file.hasNodata || std::isnan(file.nodata)) {
      added = VRTAddSimpleSource(band, source, 0, 0, file.columns, file.rows, column, row,
                                 file.columns, file.rows, "near", VRT_NODATA_UNSET);
    } else if (file.nodata == VRT_NODATA_UNSET) {
      // The one value a mosaic's source cannot take as its nodata value.
      throw FileError("the terrain model files cannot form a mosaic", file.path,
                      "its nodata value " + std::to_string(file.nodata) +
                          " cannot be kept beside the other files' nodata values");
    } else {
      added = VRTAddComplexSource(band, source, 0, 0, file.columns, file.rows, column, row,
                                  file.columns, file.rows, 0.0, 1.0, file.nodata);
    }
    if (added != CE_None) {
      throw FileError("cannot join the terrain model files into one mosaic", file.path,
                      messages.text("GDAL could not add the file to the mosaic"));
    }
  }
  return oneNodata;
}

void TerrainModel::readGeoreferencing() {
  GDALDatasetH dataset = gdal_->dataset;
  gdal_->band = GDALGetRasterBand(dataset, 1);
  columns_ = GDALGetRasterXSize(dataset);
  rows_ = GDALGetRasterYSize(dataset);
  if (GDALGetGeoTransform(dataset, geoTransform_.data()) != CE_None ||
      !GDALInvGeoTransform(geoTransform_.data(), inverseGeoTransform_.data())) {
    throw FileError("the terrain model has no usable georeferencing",
                    visibleText(filePaths_[0]), "its geotransform cannot be inverted");
  }
  cellWidth_ = std::hypot(geoTransform_[1], geoTransform_[4]);
  cellHeight_ = std::hypot(geoTransform_[2], geoTransform_[5]);
}

// Values are read as floats, the nodata value likewise.
void TerrainModel::readHeightDecoder(const FileFacts& first, bool sameNodata) {
  if (sameNodata) {
    decoder_.hasNodata = first.hasNodata;
    decoder_.nodata = static_cast<float>(first.nodata);
  } else {
    // The mosaic reads the nodata cells of every file as NaN.
    decoder_.hasNodata = true;
    decoder_.nodata = std::numeric_limits<float>::quiet_NaN();
  }
  if (!heightUnitFromText(first.unitText, heightUnit_)) {
    heightUnit_ = {"metre", 1.0};
    warnings_.push_back("the height unit \"" + visibleText(first.unitText) +
                        "\" of the terrain model is not known; its heights are taken as metres");
  }
  decoder_.scale = first.scale;
  decoder_.offset = first.offset;
  decoder_.feetPerUnit = heightUnit_.metresPerUnit / METRES_PER_FOOT;
}

// The model's CRS, the transformations to and from WGS 84 and the cell size
// in feet; returns the whole longitude circle in the model's units.
double TerrainModel::readCrs() {
  gdal_->crs = datasetCrs(gdal_->dataset);
  hasCrs_ = gdal_->crs != nullptr;
  double circle = 360.0;
  if (!hasCrs_) {
    crsName_ = "none given; taken as WGS 84 longitude/latitude";
    warnings_.push_back("the terrain model has no coordinate reference system; its coordinates "
                        "are taken as WGS 84 longitude/latitude");
  } else {
    SpatialReference wgs84(newWgs84LonLat());
    crsName_ = crsDescription(gdal_->crs);
    geographic_ = OSRIsGeographic(gdal_->crs) != 0;
    const char* options[] = {"IGNORE_DATA_AXIS_TO_SRS_AXIS_MAPPING=YES",
                             "CRITERION=EQUIVALENT_EXCEPT_AXIS_ORDER_GEOGCRS", nullptr};
    wgs84LonLat_ = geographic_ && OSRIsSameEx(gdal_->crs, wgs84.handle, options) != 0;
    if (!wgs84LonLat_) {
      GdalMessages messages;
      gdal_->toModel = OCTNewCoordinateTransformation(wgs84.handle, gdal_->crs);
      gdal_->toLonLat = OCTNewCoordinateTransformation(gdal_->crs, wgs84.handle);
      if (!gdal_->toModel || !gdal_->toLonLat) {
        throw FileError("cannot transform longitude/latitude into the terrain model's coordinates",
                        visibleText(filePaths_[0]),
                        crsName_ + ": " + messages.text("GDAL finds no transformation"));
      }
    }
    char* unitName = nullptr;
    if (geographic_) {
      const double radians = OSRGetAngularUnits(gdal_->crs, &unitName);
      if (radians > 0.0) circle = 2.0 * M_PI / radians;
    } else {
      const double metres = OSRGetLinearUnits(gdal_->crs, &unitName);
      cellSizeFeet_ = std::min(cellWidth_, cellHeight_) * metres / METRES_PER_FOOT;
    }
    if (unitName && *unitName) coordinateUnit_ = unitName;
  }
  if (geographic_) {
    cellSizeFeet_ = cellHeight_ * (360.0 / circle) * static_cast<double>(FEET_PER_DEGREE_LAT);
  }
  return circle;
}

// The model's outline in x, and the columns of a whole turn of longitude
// when a north-up geographic model covers one.
void TerrainModel::findLongitudeExtent(double circle) {
  double xs[4], ys[4];
  const double corners[4][2] = {{0.0, 0.0},
                                {static_cast<double>(columns_), 0.0},
                                {0.0, static_cast<double>(rows_)},
                                {static_cast<double>(columns_), static_cast<double>(rows_)}};
  for (int i = 0; i < 4; ++i) pixelToModel(corners[i][0], corners[i][1], xs[i], ys[i]);
  minimumX_ = *std::min_element(xs, xs + 4);
  maximumX_ = *std::max_element(xs, xs + 4);

  longitudeCircle_ = circle;
  const auto& g = geoTransform_;
  if (geographic_ && g[2] == 0.0 && g[4] == 0.0) {
    const double period = circle / std::fabs(g[1]);
    const double whole = std::round(period);
    if (whole >= 1.0 && std::fabs(period - whole) <= 1e-6 * period &&
        static_cast<double>(columns_) >= whole) {
      periodColumns_ = static_cast<std::int64_t>(whole);
    }
  }
}

// The cell windows of the files of a mosaic in the model's cells.
void TerrainModel::recordFileWindows(const std::vector<FileFacts>& facts) {
  if (facts.size() == 1) {
    fileWindows_.push_back({0, 0, columns_ - 1, rows_ - 1});
    return;
  }
  for (const FileFacts& file : facts) {
    const MosaicPlace place =
        mosaicPlace(file, geoTransform_[0], geoTransform_[3], geoTransform_[1], -geoTransform_[5]);
    const std::int64_t column = place.column;
    const std::int64_t row = place.row;
    fileWindows_.push_back({std::max<std::int64_t>(column, 0), std::max<std::int64_t>(row, 0),
                            std::min(column + file.columns - 1, columns_ - 1),
                            std::min(row + file.rows - 1, rows_ - 1)});
  }
}

TerrainModel::~TerrainModel() = default;

void TerrainModel::pixelToModel(double column, double row, double& x, double& y) const {
  const auto& g = geoTransform_;
  x = g[0] + column * g[1] + row * g[2];
  y = g[3] + column * g[4] + row * g[5];
}

void TerrainModel::modelToPixel(double x, double y, double& column, double& row) const {
  const auto& g = inverseGeoTransform_;
  column = g[0] + x * g[1] + y * g[2];
  row = g[3] + x * g[4] + y * g[5];
}

namespace {

bool transformPoints(OGRCoordinateTransformationH transformation, double* x, double* y,
                     std::size_t count) {
  if (transformation && count > 0) {
    std::vector<int> success(count, 0);
    GdalMessages messages;
    if (!OCTTransformEx(transformation, static_cast<int>(count), x, y, nullptr,
                        success.data())) {
      return false;
    }
    for (const int ok : success) {
      if (!ok) return false;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return false;
  }
  return true;
}

}  // namespace

bool TerrainModel::lonLatToModel(double* x, double* y, std::size_t count) const {
  for (std::size_t i = 0; i < count; ++i) {
    if (!(std::fabs(y[i]) <= 90.0) || !std::isfinite(x[i])) return false;
  }
  return transformPoints(gdal_->toModel, x, y, count);
}

bool TerrainModel::modelToLonLat(double* x, double* y, std::size_t count) const {
  return transformPoints(gdal_->toLonLat, x, y, count);
}

void TerrainModel::coveredColumns(std::int64_t row, std::vector<ColumnInterval>& intervals) const {
  if (row < coveredFrom_ || row > coveredTo_) {
    // The files that hold the row, and the rows held by the same files.
    covered_.clear();
    coveredFrom_ = std::numeric_limits<std::int64_t>::min();
    coveredTo_ = std::numeric_limits<std::int64_t>::max();
    for (const auto& window : fileWindows_) {
      if (row < window[1]) {
        coveredTo_ = std::min(coveredTo_, window[1] - 1);
      } else if (row > window[3]) {
        coveredFrom_ = std::max(coveredFrom_, window[3] + 1);
      } else {
        coveredFrom_ = std::max(coveredFrom_, window[1]);
        coveredTo_ = std::min(coveredTo_, window[3]);
        if (window[0] <= window[2]) covered_.push_back({window[0], window[2]});
      }
    }
    std::sort(covered_.begin(), covered_.end(),
              [](const ColumnInterval& a, const ColumnInterval& b) { return a.first < b.first; });
    std::size_t merged = 0;
    for (std::size_t i = 0; i < covered_.size(); ++i) {
      if (merged > 0 && covered_[i].first <= covered_[merged - 1].last + 1) {
        covered_[merged - 1].last = std::max(covered_[merged - 1].last, covered_[i].last);
      } else {
        covered_[merged++] = covered_[i];
      }
    }
    covered_.resize(merged);
  }
  intervals = covered_;
}

void TerrainModel::readWindow(std::int64_t row, std::int64_t rowCount, std::int64_t column,
                              std::int64_t columnCount, float* values) {
  GdalMessages messages;
  const CPLErr result = GDALRasterIO(
      gdal_->band, GF_Read, static_cast<int>(column), static_cast<int>(row),
      static_cast<int>(columnCount), static_cast<int>(rowCount), values,
      static_cast<int>(columnCount), static_cast<int>(rowCount), GDT_Float32, 0, 0);
  if (result != CE_None || messages.anyFailure()) {
    std::string where = visibleText(filePaths_[0]);
    if (filePaths_.size() > 1) {
      where += " and " + std::to_string(filePaths_.size() - 1) + " more files of the mosaic";
    }
    throw FileError("cannot read the terrain model", where,
                    "rows " + std::to_string(row + 1) + "-" + std::to_string(row + rowCount) +
                        ", columns " + std::to_string(column + 1) + "-" +
                        std::to_string(column + columnCount) + ": " +
                        messages.text("GDAL gives no reason"));
  }
  for (const std::string& warning : messages.warningList()) {
    if (warnings_.size() < 20 &&
        std::find(warnings_.begin(), warnings_.end(), warning) == warnings_.end()) {
      warnings_.push_back(warning);
    }
  }
}

}  // namespace orvek
