// Terrain models that cannot serve: each is a file error naming the file by
// its full path, with GDAL's reason and nothing on the console; files that
// would hold the run up are refused before GDAL opens any.
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "model/run_stop.h"
#include "terrain/terrain_check.h"
#include "terrain/terrain_model.h"
#include "terrain_models.h"
#include "test_support.h"
#include "text/file_path.h"

namespace orvek {
namespace {

using testing::checkTableRoute;
using testing::mesaUnderSteps3And4;
using testing::ModelBand;
using testing::ModelGrid;
using testing::ScratchFolder;
using testing::sixPointRoute;
using testing::verdicts;
using testing::writeFile;
using testing::writeMesaModel;
using testing::writeModel;

using testing::MESA_VERDICTS;

// GDAL's messages while a model fails to open go into the error, none to
// the console.
class StandardErrorCapture {
 public:
  StandardErrorCapture() : saved_(dup(2)) {
    std::FILE* file = std::tmpfile();
    fd_ = dup(fileno(file));
    std::fclose(file);
    dup2(fd_, 2);
  }
  ~StandardErrorCapture() { restore(); }
  std::string text() {
    restore();
    std::string text;
    lseek(fd_, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
  }

 private:
  void restore() {
    if (saved_ >= 0) {
      dup2(saved_, 2);
      close(saved_);
      saved_ = -1;
    }
  }
  int saved_;
  int fd_;
};

TEST(TerrainModel, AFileThatCannotServeIsAFileErrorNamingItsFullPath) {
  ScratchFolder folder;
  writeMesaModel("good.tif", mesaUnderSteps3And4());
  writeFile("notes.txt", "not a raster\n");
  {
    GDALDatasetH complex = GDALCreate(GDALGetDriverByName("GTiff"), "complex.tif", 4, 4, 1,
                                      GDT_CInt16, nullptr);
    double transform[6] = {10, 0.01, 0, 1, 0, -0.01};
    GDALSetGeoTransform(complex, transform);
    GDALClose(complex);
    GDALClose(GDALCreate(GDALGetDriverByName("GTiff"), "unplaced.tif", 4, 4, 1, GDT_Int16,
                         nullptr));
  }
  ModelGrid utm;
  utm.crs = "EPSG:32632";
  utm.west = 500000;
  utm.north = 100000;
  utm.cellWidth = utm.cellHeight = 100;
  writeModel("utm.tif", utm, ModelBand{}, [](int, int) { return 0.0; });
  ModelGrid fine;
  fine.cellWidth = fine.cellHeight = 1.0 / 256.0;
  writeModel("fine.tif", fine, ModelBand{}, [](int, int) { return 0.0; });
  writeModel("integers.tif", ModelGrid{}, ModelBand{GDT_Int16, "ft", {}}, [](int, int) { return 0; });
  writeModel("metres.tif", ModelGrid{}, ModelBand{GDT_Float32, "m", {}}, [](int, int) { return 0; });
  std::filesystem::create_directory("folder.tif");
  ASSERT_EQ(mkfifo("pipe.tif", 0600), 0);
  writeMesaModel("beside.tif", mesaUnderSteps3And4());
  ASSERT_EQ(mkfifo("beside.tfw", 0600), 0);
  ModelGrid offset;
  offset.west += 0.5 / 128.0;
  writeModel("offset.tif", offset, ModelBand{GDT_Float32, "ft", {}}, [](int, int) { return 0.0; });

  struct Case {
    std::vector<std::string> files;
    std::string path;  // the file the error names
    std::string cause;
    std::string detailPart;  // a part of GDAL's message or of the program's
  };
  const std::string here = folder.path().string() + "/";
  const Case cases[] = {
      {{"missing.tif"}, "missing.tif", "cannot open the terrain model", "No such file"},
      {{"notes.txt"}, "notes.txt", "cannot open the terrain model", "not recognized"},
      // GDAL's in-memory raster opened by its name, with no band.
      {{"MEM:::DATAPOINTER=0x1000,PIXELS=4,LINES=4,BANDS=0"},
       "MEM:::DATAPOINTER=0x1000,PIXELS=4,LINES=4,BANDS=0", "the terrain model has no band",
       "band 1"},
      {{"complex.tif"}, "complex.tif", "band 1 of the terrain model is not numeric", "CInt16"},
      {{"unplaced.tif"}, "unplaced.tif", "the terrain model has no georeferencing",
       "geotransform"},
      {{"good.tif", "missing.tif"}, "missing.tif", "cannot open the terrain model",
       "No such file"},
      {{"good.tif", "utm.tif"}, "utm.tif",
       "the terrain model files differ in coordinate reference system", "UTM zone 32N"},
      {{"good.tif", "fine.tif"}, "fine.tif", "the terrain model files differ in cell size",
       "one cell size"},
      {{"good.tif", "integers.tif"}, "integers.tif",
       "the terrain model files differ in the type of their heights", "Int16"},
      {{"good.tif", "metres.tif"}, "metres.tif",
       "the terrain model files differ in height unit, scale or offset", "\"m\""},
      {{"good.tif", "offset.tif"}, "offset.tif", "the terrain model files do not lie on one grid",
       "part of a cell"},
      {{"folder.tif"}, "folder.tif", "the terrain model is not a regular file", "a folder"},
      {{"pipe.tif"}, "pipe.tif", "the terrain model is not a regular file", "a FIFO"},
      {{"good.tif", "beside.tif"}, "beside.tfw",
       "a file beside the terrain model is not a regular file", "GDAL may read it"},
      // A newline in the name is written as \x0A, in GDAL's message too.
      {{"no\nsuch.tif"}, "no\\x0Asuch.tif", "cannot open the terrain model", "no\\x0Asuch.tif"},
  };
  StandardErrorCapture standardError;
  for (const Case& test : cases) {
    try {
      TerrainModel model(test.files);
      ADD_FAILURE() << test.path << " opened";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), test.path.rfind("MEM:", 0) == 0 ? workingFolderPath(test.path)
                                                               : here + test.path);
      EXPECT_EQ(error.cause(), test.cause) << test.path;
      EXPECT_NE(error.detail().find(test.detailPart), std::string::npos)
          << test.path << ": " << error.detail();
    }
  }
  EXPECT_EQ(standardError.text(), "");
}

// A VRT of one source, the source named relative to the VRT or by its
// full path.
std::string vrtOf(const std::string& source, bool relative) {
  return "<VRTDataset rasterXSize=\"64\" rasterYSize=\"64\">\n"
         "  <GeoTransform>10, 0.0078125, 0, 1, 0, -0.0078125</GeoTransform>\n"
         "  <VRTRasterBand dataType=\"Float32\" band=\"1\">\n"
         "    <SimpleSource>\n"
         "      <SourceFilename relativeToVRT=\"" + std::string(relative ? "1" : "0") + "\">" +
         source + "</SourceFilename>\n"
         "      <SourceBand>1</SourceBand>\n"
         "    </SimpleSource>\n"
         "  </VRTRasterBand>\n"
         "</VRTDataset>\n";
}

// A VRT's sources are checked as the model is, before GDAL reads any: a
// source that is a FIFO, or one with a FIFO beside it under its name, is a
// file error naming it, at once (GDAL would wait on either for ever), as
// in a VRT within a VRT.
TEST(TerrainModel, AVrtSourceThatIsNoRegularFileIsAFileError) {
  ScratchFolder folder;
  std::filesystem::create_directory("tiles");
  writeMesaModel("tiles/mesa.tif", mesaUnderSteps3And4());
  writeMesaModel("tiles/beside.tif", mesaUnderSteps3And4());
  ASSERT_EQ(mkfifo("tiles/beside.tif.aux.xml", 0600), 0);
  ASSERT_EQ(mkfifo("tiles/pipe.tif", 0600), 0);
  const std::string tiles = (folder.path() / "tiles").string();
  writeFile("good.vrt", vrtOf("tiles/mesa.tif", true));
  writeFile("beside.vrt", vrtOf(tiles + "/beside.tif", false));
  writeFile("pipe.vrt", vrtOf("tiles/pipe.tif", true));
  writeFile("outer.vrt", vrtOf("beside.vrt", true));
  TerrainModel good({"good.vrt"});
  EXPECT_EQ(verdicts(checkTableRoute(sixPointRoute(), 6, true, 2000.0f, good)), MESA_VERDICTS);
  const std::tuple<const char*, std::string, const char*> cases[] = {
      {"beside.vrt", tiles + "/beside.tif.aux.xml",
       "a file beside a source of the terrain model is not a regular file"},
      {"pipe.vrt", tiles + "/pipe.tif", "a source of the terrain model is not a regular file"},
      {"outer.vrt", tiles + "/beside.tif.aux.xml",
       "a file beside a source of the terrain model is not a regular file"},
  };
  for (const auto& [model, path, cause] : cases) {
    try {
      TerrainModel opened({model});
      ADD_FAILURE() << model << " opened";
    } catch (const FileError& error) {
      EXPECT_EQ(error.path(), path) << model;
      EXPECT_EQ(error.cause(), cause) << model;
    }
  }
}

// A model whose header opens but whose cells cannot be decoded: the check
// ends with a file error, GDAL's reason in it and nothing on the console.
TEST(TerrainModel, CellsThatCannotBeReadAreAFileError) {
  ScratchFolder folder;
  writeModel(
      "damaged.tif", ModelGrid{}, ModelBand{},
      [](int c, int r) { return 1000.0 * std::sin(c * 1.7 + r * r * 0.3); },
      {"TILED=YES", "BLOCKXSIZE=16", "BLOCKYSIZE=16", "COMPRESS=DEFLATE"});
  // The middle of the file holds the compressed tiles of rows 16 to 47.
  {
    std::fstream file("damaged.tif", std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekp(size * 2 / 5);
    file << std::string(static_cast<std::size_t>(size / 5), '\xff');
  }
  TerrainModel model({"damaged.tif"});
  StandardErrorCapture standardError;
  try {
    checkTableRoute(sixPointRoute(), 6, true, 2000.0f, model);
    ADD_FAILURE() << "read";
  } catch (const FileError& error) {
    EXPECT_EQ(error.cause(), "cannot read the terrain model");
    EXPECT_EQ(error.path(), (folder.path() / "damaged.tif").string());
    EXPECT_NE(error.detail().find("TIFFReadEncodedTile"), std::string::npos) << error.detail();
  }
  EXPECT_EQ(standardError.text(), "");
}

TEST(TerrainModel, NamesAVirtualFileAsGiven) {
  ScratchFolder folder;
  try {
    TerrainModel model({"/vsimem/nothing-here.tif"});
    ADD_FAILURE() << "opened";
  } catch (const FileError& error) {
    EXPECT_EQ(error.path(), "/vsimem/nothing-here.tif");
  }
}

}  // namespace
}  // namespace orvek
