#include "terrain/terrain_model.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal.h>
#include <gdal_utils.h>
#include <ogr_srs_api.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <mutex>

#include "model/constants.h"
#include "model/run_stop.h"
#include "text/text_files.h"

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

// GDAL's messages of one operation, kept for the program's own reports
// instead of being printed.
class GdalMessages {
 public:
  GdalMessages() { CPLPushErrorHandlerEx(&GdalMessages::keep, this); }
  ~GdalMessages() { CPLPopErrorHandler(); }
  GdalMessages(const GdalMessages&) = delete;
  GdalMessages& operator=(const GdalMessages&) = delete;

  // The failures, or the warnings when there was no failure, joined; or
  // `otherwise` when GDAL said nothing.
  std::string text(const std::string& otherwise) const {
    const std::string& chosen = failures_.empty() ? warnings_ : failures_;
    return chosen.empty() ? otherwise : chosen;
  }
  bool anyFailure() const { return !failures_.empty(); }
  bool anyMessage() const { return !failures_.empty() || !warnings_.empty(); }
  const std::vector<std::string>& warningList() const { return warningList_; }

 private:
  static void CPL_STDCALL keep(CPLErr kind, CPLErrorNum, const char* message) {
    auto* self = static_cast<GdalMessages*>(CPLGetErrorHandlerUserData());
    if (!self || kind == CE_Debug || kind == CE_None) return;
    const std::string text = message ? message : "";
    if (kind == CE_Warning) {
      append(self->warnings_, text);
      self->warningList_.push_back(text);
    } else {
      append(self->failures_, text);
    }
  }
  static void append(std::string& joined, const std::string& text) {
    if (joined.find(text) != std::string::npos) return;
    if (!joined.empty()) joined += "; ";
    joined += text;
  }

  std::string failures_;
  std::string warnings_;
  std::vector<std::string> warningList_;
};

// Outside any operation (closing a dataset, the final release) GDAL's
// messages are dropped rather than printed raw.
void CPL_STDCALL dropGdalMessage(CPLErr, CPLErrorNum, const char*) {}

void prepareGdal() {
  static std::once_flag once;
  std::call_once(once, [] {
    CPLSetErrorHandler(&dropGdalMessage);
    GDALAllRegister();
    GDALSetCacheMax64(TERRAIN_BLOCK_CACHE_BYTES);
  });
}

std::string lowerTrimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  std::string out = text.substr(first, last - first + 1);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A name GDAL reads without the working folder: a virtual file system path
// (/vsicurl/...) or a URL.
bool isVirtualName(const std::string& name) {
  return name.rfind("/vsi", 0) == 0 || name.find("://") != std::string::npos;
}

std::string modelPath(const std::string& name) {
  return isVirtualName(name) ? name : fullPath(name);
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
GDALDatasetH openModelFile(const std::string& name, const std::string& path, FileFacts& facts) {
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
  if (g[2] != 0.0 || g[4] != 0.0 || f[2] != 0.0 || f[4] != 0.0) {
    throw FileError("the terrain model files cannot form a mosaic", file.path,
                    "a mosaic needs north-up files; this file or the first is rotated");
  }
  if (cellsDiffer(g[1], f[1]) || cellsDiffer(g[5], f[5])) {
    throw FileError("the terrain model files differ in cell size", file.path,
                    "a mosaic needs files of one cell size");
  }
  if (lowerTrimmed(file.unitText) != lowerTrimmed(first.unitText) || file.scale != first.scale ||
      file.offset != first.offset) {
    throw FileError("the terrain model files differ in height unit, scale or offset", file.path,
                    "this file: \"" + file.unitText + "\"; the first file: \"" + first.unitText +
                        "\"");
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
  GDALDatasetH dataset = nullptr;
  GDALRasterBandH band = nullptr;
  OGRSpatialReferenceH crs = nullptr;
  OGRCoordinateTransformationH toModel = nullptr;
  OGRCoordinateTransformationH toLonLat = nullptr;

  ~Gdal() {
    if (toModel) OCTDestroyCoordinateTransformation(toModel);
    if (toLonLat) OCTDestroyCoordinateTransformation(toLonLat);
    if (crs) OSRDestroySpatialReference(crs);
    if (dataset) GDALClose(dataset);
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
// the file it comes from; the first stays open as the model of one file.
std::vector<FileFacts> TerrainModel::openFiles(const std::vector<std::string>& fileNames) {
  std::vector<FileFacts> facts(fileNames.size());
  SpatialReference firstCrs;
  for (std::size_t i = 0; i < fileNames.size(); ++i) {
    GDALDatasetH dataset = openModelFile(fileNames[i], filePaths_[i], facts[i]);
    SpatialReference crs(datasetCrs(dataset));
    if (i == 0) {
      gdal_->dataset = dataset;
      firstCrs.handle = crs.handle ? OSRClone(crs.handle) : nullptr;
      continue;
    }
    GDALClose(dataset);
    checkMosaicFile(facts[0], firstCrs.handle, facts[i], crs.handle);
  }
  return facts;
}

// Several files become one mosaic in place of the first file; true when
// every file has the same nodata value, or none.
bool TerrainModel::joinMosaic(const std::vector<std::string>& fileNames,
                              const std::vector<FileFacts>& facts) {
  if (fileNames.size() == 1) return true;
  GDALClose(gdal_->dataset);
  gdal_->dataset = nullptr;
  GdalMessages messages;
  std::vector<const char*> names;
  for (const std::string& name : fileNames) names.push_back(name.c_str());
  char** arguments = nullptr;
  arguments = CSLAddString(arguments, "-b");
  arguments = CSLAddString(arguments, "1");
  // Files that share one nodata value (or have none) are read as they are
  // and their nodata cells sorted out here, which spares the mosaic its
  // slower cell-by-cell nodata handling.
  const bool sameNodata = std::all_of(facts.begin(), facts.end(), [&](const FileFacts& file) {
    return file.hasNodata == facts[0].hasNodata &&
           (!file.hasNodata || file.nodata == facts[0].nodata ||
            (std::isnan(file.nodata) && std::isnan(facts[0].nodata)));
  });
  if (sameNodata) {
    for (const char* argument : {"-srcnodata", "None", "-vrtnodata", "None"}) {
      arguments = CSLAddString(arguments, argument);
    }
  }
  GDALBuildVRTOptions* options = GDALBuildVRTOptionsNew(arguments, nullptr);
  CSLDestroy(arguments);
  gdal_->dataset = GDALBuildVRT("", static_cast<int>(names.size()), nullptr, names.data(),
                                options, nullptr);
  GDALBuildVRTOptionsFree(options);
  if (!gdal_->dataset || messages.anyMessage()) {
    throw FileError("cannot join the terrain model files into one mosaic", filePaths_[0],
                    messages.text("GDAL could not build the mosaic"));
  }
  return sameNodata;
}

void TerrainModel::readGeoreferencing() {
  GDALDatasetH dataset = gdal_->dataset;
  gdal_->band = GDALGetRasterBand(dataset, 1);
  columns_ = GDALGetRasterXSize(dataset);
  rows_ = GDALGetRasterYSize(dataset);
  if (GDALGetGeoTransform(dataset, geoTransform_.data()) != CE_None ||
      !GDALInvGeoTransform(geoTransform_.data(), inverseGeoTransform_.data())) {
    throw FileError("the terrain model has no usable georeferencing", filePaths_[0],
                    "its geotransform cannot be inverted");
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
    // The mosaic gives the nodata cells of every file its own nodata value.
    int hasNodata = 0;
    const double nodata = GDALGetRasterNoDataValue(gdal_->band, &hasNodata);
    decoder_.hasNodata = hasNodata != 0;
    decoder_.nodata = static_cast<float>(nodata);
  }
  if (!heightUnitFromText(first.unitText, heightUnit_)) {
    heightUnit_ = {"metre", 1.0};
    warnings_.push_back("the height unit \"" + first.unitText +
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
                        filePaths_[0],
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
    const auto& g = file.geoTransform;
    const std::int64_t column = std::llround((g[0] - geoTransform_[0]) / geoTransform_[1]);
    const std::int64_t row = std::llround((g[3] - geoTransform_[3]) / geoTransform_[5]);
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
    std::string where = filePaths_[0];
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

void releaseTerrainLibrary() {
  static std::once_flag once;
  std::call_once(once, [] { GDALDestroy(); });
}

}  // namespace orvek
