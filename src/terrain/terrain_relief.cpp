#include "terrain/terrain_relief.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <gdal_utils.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

#include "model/constants.h"
#include "model/one_two_five.h"
#include "model/run_stop.h"
#include "terrain/egm96_geoid.h"
#include "gdal/gdal_handles.h"
#include "gdal/gdal_messages.h"
#include "text/visible_text.h"

namespace orvek {

namespace {

// Heights the warp found no data for.
constexpr float NO_HEIGHT = -3.0e38f;
// Metres per degree of latitude on the program's sphere (60 nm of 1852 m):
// the cell sizes the hillshade works with.
constexpr double METRES_PER_DEGREE = 60.0 * METRES_PER_NAUTICAL_MILE;
// The WGS 84 semi-major axis: the equidistant cylindrical projection
// spreads longitudes and latitudes over it evenly.
// Shading: the sun from the north-west, 45 degrees high; heights
// exaggerated so that the relief shows at the scale of a route.
constexpr const char* SUN_AZIMUTH_DEG = "315";
constexpr const char* SUN_ALTITUDE_DEG = "45";
constexpr const char* HEIGHT_EXAGGERATION = "2";
// The hillshade of flat ground, 255 * sin(45 degrees): the shade at which a
// cell keeps the colour of the scale.
constexpr double FLAT_SHADE = 180.3122292;
// How far shade darkens and brightens, and how far every colour is lifted
// towards white so that the paths drawn over it stay plain.
constexpr double DARKEST_FACTOR = 0.55;
constexpr double LIGHTENING = 0.3;
constexpr std::array<std::uint8_t, 3> NO_DATA_COLOUR = {236, 236, 236};

// The height colours from the lowest terrain of the window to the highest:
// green lowland, yellow and tan hills, brown mountains, pale summits.
constexpr std::array<std::array<double, 3>, 5> PALETTE = {{
    {98.0, 155.0, 88.0},
    {178.0, 196.0, 112.0},
    {232.0, 214.0, 150.0},
    {196.0, 150.0, 100.0},
    {245.0, 240.0, 235.0},
}};

using Dataset = GdalDataset;

// A GDAL argument list, freed with it.
class Arguments {
 public:
  Arguments(std::initializer_list<std::string> words) {
    for (const std::string& word : words) add(word);
  }
  ~Arguments() { CSLDestroy(list_); }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  void add(const std::string& word) { list_ = CSLAddString(list_, word.c_str()); }
  char** list() const { return list_; }

 private:
  char** list_ = nullptr;
};

// Names in GDAL's memory file system that no other call, in this thread or
// another, uses at the same time; the files are removed when it goes.
class MemoryFiles {
 public:
  MemoryFiles() {
    thread_local unsigned long long calls = 0;
    prefix_ = "/vsimem/orvek-relief-" +
              std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())) + "-" +
              std::to_string(++calls) + "-";
  }
  ~MemoryFiles() {
    for (const std::string& name : names_) {
      VSIUnlink(name.c_str());
      VSIUnlink((name + ".aux.xml").c_str());
    }
  }
  MemoryFiles(const MemoryFiles&) = delete;
  MemoryFiles& operator=(const MemoryFiles&) = delete;

  std::string name(const std::string& suffix) {
    names_.push_back(prefix_ + suffix);
    return names_.back();
  }

 private:
  std::string prefix_;
  std::vector<std::string> names_;
};

[[noreturn]] void fail(const TerrainModel& model, const GdalMessages& messages,
                       const std::string& what) {
  throw FileError("cannot draw the shaded relief of the terrain model", model.filePaths().front(),
                  messages.text(what));
}

std::string numberText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

double radians(double degrees) { return radiansOfDegrees(degrees); }

// The feet of one of the window's cells from north to south.
double pictureCellFeet(const MapWindow& window) {
  return (window.northDeg - window.southDeg) * 60.0 * FEET_PER_NAUTICAL_MILE / window.heightCells;
}

// The whole file as the warp reads it: the file itself where its cells are
// no smaller than half a cell of the picture, else a virtual copy of every
// d-th cell of every d-th row, d the most that keeps its cells within half
// a picture cell.  Reading the copy reads only the cells it keeps (nearest
// neighbour, whole blocks of the file at most), so a model far finer than
// the picture is never read at its full resolution: what the relief reads
// grows with the picture, not with the model.
Dataset decimatedSource(const TerrainModel& model, GDALDatasetH file, const MapWindow& window) {
  const double keep = std::floor(pictureCellFeet(window) / 2.0 / model.cellSizeFeet());
  if (!(keep >= 2.0)) return Dataset();
  const double columns = std::ceil(GDALGetRasterXSize(file) / keep);
  const double rows = std::ceil(GDALGetRasterYSize(file) / keep);
  GdalMessages messages;
  Arguments arguments{"-of", "VRT", "-r", "nearest", "-outsize", numberText(columns),
                      numberText(rows)};
  GDALTranslateOptions* options = GDALTranslateOptionsNew(arguments.list(), nullptr);
  if (!options) fail(model, messages, "GDAL refuses the options of a decimated read");
  Dataset copy(GDALTranslate("", file, options, nullptr));
  GDALTranslateOptionsFree(options);
  if (!copy) fail(model, messages, "GDAL could not read the model decimated");
  return copy;
}

// The model's heights on the window's cells, raw as band 1 holds them, or
// NO_HEIGHT: the files warped into an equidistant cylindrical grid centred
// on the window, so that a window across the 180th meridian stays whole.
std::vector<float> warpedHeights(const TerrainModel& model, const MapWindow& window) {
  GdalMessages messages;
  std::vector<Dataset> files;
  std::vector<Dataset> copies;
  std::vector<GDALDatasetH> sources;
  for (const std::string& path : model.filePaths()) {
    files.emplace_back(GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr,
                                  nullptr, nullptr));
    if (!files.back()) fail(model, messages, "GDAL does not open it again");
    const auto file = static_cast<GDALDatasetH>(files.back().get());
    copies.push_back(decimatedSource(model, file, window));
    sources.push_back(copies.back() ? static_cast<GDALDatasetH>(copies.back().get()) : file);
  }
  const double centreDeg = (window.westDeg + window.eastDeg) / 2.0;
  const double halfWidthM = WGS84_SEMI_MAJOR_AXIS_METRES * radians((window.eastDeg - window.westDeg) / 2.0);
  Arguments arguments{"-of", "MEM", "-ot", "Float32", "-dstnodata",
                      numberText(double{NO_HEIGHT}), "-wm", "32",
                      "-t_srs",
                      "+proj=eqc +lat_ts=0 +lat_0=0 +lon_0=" + numberText(centreDeg) +
                          " +x_0=0 +y_0=0 +datum=WGS84 +units=m +no_defs",
                      "-te", numberText(-halfWidthM),
                      numberText(WGS84_SEMI_MAJOR_AXIS_METRES * radians(window.southDeg)),
                      numberText(halfWidthM),
                      numberText(WGS84_SEMI_MAJOR_AXIS_METRES * radians(window.northDeg)),
                      "-ts", std::to_string(window.widthCells), std::to_string(window.heightCells)};
  // The heights as the model gives them: GDAL would otherwise shift those
  // of a CRS with a vertical part (EGM96 heights of EPSG:4326+5773) to the
  // ellipsoid of the 2D target.  Ellipsoidal ones are taken to the geoid
  // afterwards, as the check takes them.
  arguments.add("-novshift");
  // Model cells smaller than the picture's are averaged, larger ones
  // interpolated.
  arguments.add("-r");
  arguments.add(model.cellSizeFeet() < pictureCellFeet(window) ? "average" : "bilinear");
  if (!model.hasCrs()) {
    arguments.add("-s_srs");
    arguments.add("+proj=longlat +datum=WGS84 +no_defs");
  }
  GDALWarpAppOptions* options = GDALWarpAppOptionsNew(arguments.list(), nullptr);
  if (!options) fail(model, messages, "GDAL refuses the warp options");
  Dataset warped;
  {
    // The warp builds its coordinate transformation through PROJ, whose
    // shared caches two threads of a batch may not fill at once (the thread
    // checker finds them racing): one warp at a time.  A relief is drawn
    // once per route; the wait is short beside it.
    static std::mutex oneWarpAtATime;
    const std::lock_guard lock(oneWarpAtATime);
    warped.reset(GDALWarp("", nullptr, static_cast<int>(sources.size()), sources.data(), options,
                          nullptr));
  }
  GDALWarpAppOptionsFree(options);
  if (!warped) fail(model, messages, "GDAL could not resample the model");
  std::vector<float> heights(static_cast<std::size_t>(window.widthCells) *
                             static_cast<std::size_t>(window.heightCells));
  GDALRasterBandH band = GDALGetRasterBand(static_cast<GDALDatasetH>(warped.get()), 1);
  if (GDALRasterIO(band, GF_Read, 0, 0, window.widthCells, window.heightCells, heights.data(),
                   window.widthCells, window.heightCells, GDT_Float32, 0, 0) != CE_None) {
    fail(model, messages, "GDAL could not read the resampled model");
  }
  return heights;
}

// The EGM96 geoid's height in feet over every cell of the picture, for a
// model whose heights are ellipsoidal: looked up on a coarse lattice of the
// picture's cells and interpolated, as the check does over the model's.
std::vector<float> pictureGeoidFeet(const TerrainModel& model, const MapWindow& window) {
  Egm96Geoid geoid(visibleText(model.filePaths().front()));
  const double lonPerCell = (window.eastDeg - window.westDeg) / window.widthCells;
  const double latPerCell = (window.northDeg - window.southDeg) / window.heightCells;
  const PixelPlaces places = [&](double* x, double* y, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      x[i] = window.westDeg + x[i] * lonPerCell;
      y[i] = window.northDeg - y[i] * latPerCell;
    }
    return true;
  };
  std::vector<float> feet;
  if (!geoidFeetOverWindow(geoid, places, 0, window.heightCells, 0, window.widthCells,
                           geoidLatticeCells(pictureCellFeet(window)), feet)) {
    GdalMessages messages;
    fail(model, messages, "PROJ cannot take the relief's heights to the EGM96 geoid");
  }
  return feet;
}

// Heights in feet, NO_HEIGHT where the model has none; ellipsoidal heights
// taken to the geoid.
std::vector<float> heightsInFeet(const TerrainModel& model, const MapWindow& window,
                                 std::vector<float> raw) {
  const TerrainModel::HeightDecoder& decoder = model.heightDecoder();
  const std::vector<float> geoidFeet =
      model.convertsHeights() ? pictureGeoidFeet(model, window) : std::vector<float>{};
  for (std::size_t i = 0; i < raw.size(); ++i) {
    float& value = raw[i];
    if (value == NO_HEIGHT || !decoder.holdsHeight(value)) {
      value = NO_HEIGHT;
    } else {
      double feet = decoder.feet(value);
      if (!geoidFeet.empty()) feet -= double{geoidFeet[i]};
      value = static_cast<float>(feet);
      if (!std::isfinite(value)) value = NO_HEIGHT;
    }
  }
  return raw;
}

// A grid of heights in feet in memory, its cells sized in metres on the
// ground, for GDAL's DEM tools.
Dataset heightGrid(const TerrainModel& model, const MapWindow& window,
                   std::vector<float>& feet) {
  GdalMessages messages;
  GDALDriverH memory = GDALGetDriverByName("MEM");
  if (!memory) fail(model, messages, "GDAL has no MEM driver");
  Dataset grid(GDALCreate(memory, "", window.widthCells, window.heightCells, 1, GDT_Float32,
                          nullptr));
  if (!grid) fail(model, messages, "GDAL could not make a grid in memory");
  const double middleLatitude = (window.southDeg + window.northDeg) / 2.0;
  const double cellWidthM = (window.eastDeg - window.westDeg) / window.widthCells *
                            METRES_PER_DEGREE * std::cos(radians(middleLatitude));
  const double cellHeightM = (window.northDeg - window.southDeg) / window.heightCells *
                             METRES_PER_DEGREE;
  double transform[6] = {0.0, std::max(cellWidthM, 1e-3), 0.0, 0.0, 0.0, -cellHeightM};
  const auto dataset = static_cast<GDALDatasetH>(grid.get());
  GDALSetGeoTransform(dataset, transform);
  GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
  GDALSetRasterNoDataValue(band, double{NO_HEIGHT});
  if (GDALRasterIO(band, GF_Write, 0, 0, window.widthCells, window.heightCells, feet.data(),
                   window.widthCells, window.heightCells, GDT_Float32, 0, 0) != CE_None) {
    fail(model, messages, "GDAL could not fill the grid");
  }
  return grid;
}

Dataset demProcessing(const TerrainModel& model, GDALDatasetH grid, const char* processing,
                      const char* colourFile, Arguments& arguments) {
  GdalMessages messages;
  GDALDEMProcessingOptions* options = GDALDEMProcessingOptionsNew(arguments.list(), nullptr);
  if (!options) fail(model, messages, "GDAL refuses the relief options");
  Dataset result(GDALDEMProcessing("", grid, processing, colourFile, options, nullptr));
  GDALDEMProcessingOptionsFree(options);
  if (!result) fail(model, messages, std::string("GDAL could not compute the ") + processing);
  return result;
}

std::vector<std::uint8_t> bandBytes(const TerrainModel& model, GDALDatasetH dataset, int band,
                                    const MapWindow& window) {
  GdalMessages messages;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(window.widthCells) *
                                  static_cast<std::size_t>(window.heightCells));
  if (GDALRasterIO(GDALGetRasterBand(dataset, band), GF_Read, 0, 0, window.widthCells,
                   window.heightCells, bytes.data(), window.widthCells, window.heightCells,
                   GDT_Byte, 0, 0) != CE_None) {
    fail(model, messages, "GDAL could not read the relief");
  }
  return bytes;
}

// The palette's colour at a share of the way from the lowest to the highest
// height.
std::array<double, 3> paletteColour(double share) {
  const double at = std::clamp(share, 0.0, 1.0) * static_cast<double>(PALETTE.size() - 1);
  const auto lower = std::min(static_cast<std::size_t>(at), PALETTE.size() - 2);
  const double blend = at - static_cast<double>(lower);
  std::array<double, 3> colour{};
  for (std::size_t c = 0; c < 3; ++c) {
    colour[c] = PALETTE[lower][c] + (PALETTE[lower + 1][c] - PALETTE[lower][c]) * blend;
  }
  return colour;
}

std::uint8_t channel(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 255.0)));
}

// A colour lifted towards white.
double lightened(double value) { return value + (255.0 - value) * LIGHTENING; }

// "height red green blue" per stop, and the nodata cells transparent, as
// gdaldem color-relief reads it.
std::string colourFileText(const std::vector<double>& heights) {
  std::string text;
  for (std::size_t i = 0; i < heights.size(); ++i) {
    const std::array<double, 3> colour =
        paletteColour(static_cast<double>(i) / static_cast<double>(heights.size() - 1));
    text += numberText(heights[i]) + " " + std::to_string(channel(colour[0])) + " " +
            std::to_string(channel(colour[1])) + " " + std::to_string(channel(colour[2])) + "\n";
  }
  text += "nv 0 0 0 0\n";
  return text;
}

void writeMemoryFile(const TerrainModel& model, const std::string& name, const std::string& text) {
  GdalMessages messages;
  VSILFILE* file = VSIFOpenL(name.c_str(), "wb");
  if (!file) fail(model, messages, "GDAL could not make " + name);
  const bool written = VSIFWriteL(text.data(), 1, text.size(), file) == text.size();
  VSIFCloseL(file);
  if (!written) fail(model, messages, "GDAL could not write " + name);
}

// The picture's colours: the tint of each cell's height darkened or
// brightened by its shade, lifted towards white; light grey without data.
std::vector<std::uint8_t> shadedColours(const std::vector<float>& feet,
                                        const std::vector<std::uint8_t>& shade,
                                        const std::array<std::vector<std::uint8_t>, 3>& tint) {
  std::vector<std::uint8_t> pixels(feet.size() * 3);
  for (std::size_t i = 0; i < feet.size(); ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (feet[i] == NO_HEIGHT) {
        pixels[i * 3 + c] = NO_DATA_COLOUR[c];
        continue;
      }
      const double factor =
          DARKEST_FACTOR + (1.0 - DARKEST_FACTOR) * static_cast<double>(shade[i]) / FLAT_SHADE;
      pixels[i * 3 + c] = channel(lightened(static_cast<double>(tint[c][i]) * factor));
    }
  }
  return pixels;
}

std::string pngBytes(const TerrainModel& model, const MapWindow& window,
                     std::vector<std::uint8_t>& pixels, MemoryFiles& files) {
  GdalMessages messages;
  GDALDriverH memory = GDALGetDriverByName("MEM");
  GDALDriverH png = GDALGetDriverByName("PNG");
  if (!memory || !png) fail(model, messages, "GDAL has no MEM or PNG driver");
  Dataset picture(GDALCreate(memory, "", window.widthCells, window.heightCells, 3, GDT_Byte,
                             nullptr));
  if (!picture) fail(model, messages, "GDAL could not make the picture in memory");
  const auto dataset = static_cast<GDALDatasetH>(picture.get());
  int bands[3] = {1, 2, 3};
  if (GDALDatasetRasterIO(dataset, GF_Write, 0, 0, window.widthCells, window.heightCells,
                          pixels.data(), window.widthCells, window.heightCells, GDT_Byte, 3, bands,
                          3, 3 * window.widthCells, 1) != CE_None) {
    fail(model, messages, "GDAL could not fill the picture");
  }
  const std::string name = files.name("relief.png");
  Arguments options{"ZLEVEL=9"};
  Dataset written(GDALCreateCopy(png, name.c_str(), dataset, FALSE, options.list(), nullptr,
                                 nullptr));
  if (!written) fail(model, messages, "GDAL could not write the PNG picture");
  written.reset();
  vsi_l_offset length = 0;
  GByte* bytes = VSIGetMemFileBuffer(name.c_str(), &length, FALSE);
  if (!bytes) fail(model, messages, "GDAL lost the PNG picture");
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

}  // namespace

std::vector<double> reliefScaleHeights(double lowestFeet, double highestFeet) {
  double span = highestFeet - lowestFeet;
  if (!(span > 0.0)) span = 100.0;
  const double step = oneTwoFiveAtLeast(span / 4.0);
  const double low = std::floor(lowestFeet / step) * step;
  double high = std::ceil(highestFeet / step) * step;
  if (!(high > low)) high = low + step;
  std::vector<double> heights;
  for (double k = 0.0; low + k * step <= high + step / 2.0; k += 1.0) heights.push_back(low + k * step);
  while (heights.size() < 3) heights.push_back(heights.back() + step);
  return heights;
}

ReliefPicture shadedRelief(const TerrainModel& model, const MapWindow& window) {
  ReliefPicture relief;
  relief.window = window;
  if (window.widthCells < 2 || window.heightCells < 2 || !(window.eastDeg > window.westDeg) ||
      !(window.northDeg > window.southDeg)) {
    return relief;
  }
  std::vector<float> feet = heightsInFeet(model, window, warpedHeights(model, window));
  float lowest = std::numeric_limits<float>::max();
  float highest = std::numeric_limits<float>::lowest();
  for (const float height : feet) {
    if (height == NO_HEIGHT) continue;
    lowest = std::min(lowest, height);
    highest = std::max(highest, height);
  }
  if (lowest > highest) return relief;  // no height inside the window

  const std::vector<double> heights = reliefScaleHeights(double{lowest}, double{highest});
  MemoryFiles files;
  const std::string colourFile = files.name("colours.txt");
  writeMemoryFile(model, colourFile, colourFileText(heights));

  const Dataset grid = heightGrid(model, window, feet);
  const auto gridDataset = static_cast<GDALDatasetH>(grid.get());
  Arguments shadeOptions{"-of", "MEM", "-compute_edges", "-az", SUN_AZIMUTH_DEG, "-alt",
                         SUN_ALTITUDE_DEG, "-z", HEIGHT_EXAGGERATION,
                         // heights in feet over cells measured in metres
                         "-s", numberText(1.0 / METRES_PER_FOOT)};
  const Dataset shade = demProcessing(model, gridDataset, "hillshade", nullptr, shadeOptions);
  Arguments colourOptions{"-of", "MEM"};
  const Dataset tint =
      demProcessing(model, gridDataset, "color-relief", colourFile.c_str(), colourOptions);
  const auto tintDataset = static_cast<GDALDatasetH>(tint.get());
  std::vector<std::uint8_t> pixels = shadedColours(
      feet, bandBytes(model, static_cast<GDALDatasetH>(shade.get()), 1, window),
      {bandBytes(model, tintDataset, 1, window), bandBytes(model, tintDataset, 2, window),
       bandBytes(model, tintDataset, 3, window)});
  relief.png = pngBytes(model, window, pixels, files);
  for (std::size_t i = 0; i < heights.size(); ++i) {
    const std::array<double, 3> colour =
        paletteColour(static_cast<double>(i) / static_cast<double>(heights.size() - 1));
    relief.colourScale.push_back({heights[i], channel(lightened(colour[0])),
                                  channel(lightened(colour[1])), channel(lightened(colour[2]))});
  }
  return relief;
}

}  // namespace orvek
