// The datum of a model's heights: the same terrain as an EGM96 model
// (EPSG:4326+5773) and converted by gdalwarp to ellipsoidal heights
// (EPSG:4979) gives the same margins; the ellipsoidal one declared above
// the geoid gives margins off by the geoid's height there; without the
// EGM96 grid the ellipsoidal model is a file error naming proj-data.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/run_stop.h"
#include "route_runs.h"
#include "terrain/terrain_check.h"
#include "terrain/terrain_relief.h"
#include "terrain_models.h"
#include "test_support.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using testing::ModelBand;
using testing::ModelGrid;
using testing::ScratchFolder;
using testing::writeModel;

// 64 x 64 cells of 1/128 degree from 78 E, 4 S, where the geoid lies about
// 95 m below the ellipsoid: a hill of 900 m on ground at 100 m.
ModelGrid datumGrid(const std::string& crs) {
  ModelGrid grid;
  grid.west = 78.0;
  grid.north = -4.0;
  grid.crs = crs;
  return grid;
}

double hillMetres(int c, int r) {
  const double d2 = (c - 30.0) * (c - 30.0) + (r - 34.0) * (r - 34.0);
  return 100.0 + 900.0 * std::exp(-d2 / 60.0);
}

// The EGM96 model, and the same converted to ellipsoidal heights on the
// same cells.
void writeDatumPair() {
  writeModel("egm96.tif", datumGrid("EPSG:4326+5773"), ModelBand{GDT_Float32, "", {}},
             hillMetres);
  const int status = testing::runCommand(
                         "gdalwarp -q -overwrite -s_srs EPSG:4326+5773 -t_srs EPSG:4979 "
                         "-te 78 -4.5 78.5 -4 -tr 0.0078125 0.0078125 -r near -ot Float32 "
                         "egm96.tif ellipsoidal.tif")
                         .status;
  ASSERT_EQ(status, 0);
}

// Two steps across the hill, level at 5000 ft, splay 0.08 degree wide.
TerrainRoute routeOverTheHill() {
  TerrainRoute route;
  route.splayOn = true;
  const double lat = -4.27;
  for (int i = 0; i < 3; ++i) {
    const double lon = 78.05 + 0.2 * i;
    route.points.push_back({i * 0.2 * 60 * 6076.1157, 5000.0, lat, lon, lat + 0.04, lon,
                            lat - 0.04, lon});
  }
  return route;
}

// The geoid's height above the ellipsoid there, in feet, through PROJ.
double geoidFeetAt(double lat, double lon) {
  OGRSpatialReferenceH ellipsoidal = OSRNewSpatialReference(nullptr);
  OGRSpatialReferenceH geoid = OSRNewSpatialReference(nullptr);
  OSRSetFromUserInput(ellipsoidal, "EPSG:4979");
  OSRSetFromUserInput(geoid, "EPSG:4326+5773");
  OSRSetAxisMappingStrategy(ellipsoidal, OAMS_TRADITIONAL_GIS_ORDER);
  OSRSetAxisMappingStrategy(geoid, OAMS_TRADITIONAL_GIS_ORDER);
  OGRCoordinateTransformationH transform = OCTNewCoordinateTransformation(ellipsoidal, geoid);
  double x = lon, y = lat, z = 0.0;
  OCTTransform(transform, 1, &x, &y, &z);
  OCTDestroyCoordinateTransformation(transform);
  OSRDestroySpatialReference(ellipsoidal);
  OSRDestroySpatialReference(geoid);
  return -z / 0.3048;
}

TEST(TerrainDatum, AnEgm96ModelAndItsEllipsoidalCopyGiveTheSameMargins) {
  ScratchFolder folder;
  writeDatumPair();
  TerrainModel egm96({"egm96.tif"});
  TerrainModel ellipsoidal({"ellipsoidal.tif"});
  TerrainModel declaredGeoid({"ellipsoidal.tif"}, HeightDatumDeclaration::Geoid);
  // Both on the fast WGS 84 longitude/latitude path.
  EXPECT_TRUE(egm96.isWgs84LonLat());
  EXPECT_TRUE(ellipsoidal.isWgs84LonLat());
  EXPECT_FALSE(egm96.convertsHeights());
  EXPECT_TRUE(ellipsoidal.convertsHeights());
  EXPECT_FALSE(declaredGeoid.convertsHeights());
  EXPECT_EQ(egm96.heightTreatmentText(), "above mean sea level (EGM96 geoid), used as they are");
  EXPECT_EQ(ellipsoidal.heightTreatmentText(),
            "ellipsoidal (WGS 84), converted to heights above the EGM96 geoid");

  const TerrainRoute route = routeOverTheHill();
  const TerrainCheckResult a = checkTerrain(route, {2000.0f, 2000.0f, 0.0f}, egm96);
  const TerrainCheckResult b = checkTerrain(route, {2000.0f, 2000.0f, 0.0f}, ellipsoidal);
  const TerrainCheckResult c = checkTerrain(route, {2000.0f, 2000.0f, 0.0f}, declaredGeoid);
  ASSERT_EQ(a.steps.size(), 2u);
  ASSERT_EQ(b.steps.size(), 2u);
  ASSERT_EQ(c.steps.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(a.steps[i].hasTerrain);
    EXPECT_NEAR(b.steps[i].marginFeet, a.steps[i].marginFeet, 1.5) << i;
    EXPECT_NEAR(b.steps[i].highestTerrainFeet, a.steps[i].highestTerrainFeet, 1.5) << i;
    // Taken as they are, the ellipsoidal heights stand the geoid's height
    // off the true ones.
    const GeoPlace& least = c.steps[i].leastPlace;
    const double geoidFeet = geoidFeetAt(least.latitudeDeg, least.longitudeDeg);
    EXPECT_LT(geoidFeet, -250.0);
    EXPECT_NEAR(c.steps[i].marginFeet - a.steps[i].marginFeet, -geoidFeet, 1.5) << i;
  }
}

// The relief of the report page takes the heights as the check does: the
// EGM96 model and its ellipsoidal copy give the same colour scale (heights
// of 328 to 3281 ft, scale 0 to 4000 ft; uncorrected, the ellipsoidal
// heights of 20 to 2970 ft would give 0 to 3000 ft).
TEST(TerrainDatum, TheReliefTakesTheHeightsAsTheCheckDoes) {
  ScratchFolder folder;
  writeDatumPair();
  const MapWindow window{78.0, 78.5, -4.5, -4.0, 64, 64};
  const ReliefPicture egm96 = shadedRelief(TerrainModel({"egm96.tif"}), window);
  const ReliefPicture ellipsoidal = shadedRelief(TerrainModel({"ellipsoidal.tif"}), window);
  std::vector<double> a, b;
  for (const HeightColour& colour : egm96.colourScale) a.push_back(colour.heightFeet);
  for (const HeightColour& colour : ellipsoidal.colourScale) b.push_back(colour.heightFeet);
  EXPECT_EQ(a, (std::vector<double>{0.0, 1000.0, 2000.0, 3000.0, 4000.0}));
  EXPECT_EQ(b, a);
}

// PROJ without its grid (a PROJ_DATA folder with nothing but proj.db)
// would leave the heights unchanged: the run stops with a file error that
// names the package.
std::string onlyProjDb;

void pointProjAtOnlyProjDb() {
  setenv("PROJ_DATA", onlyProjDb.c_str(), 1);
  setenv("PROJ_LIB", onlyProjDb.c_str(), 1);
}

class TerrainDatumRun : public route_runs::RouteChecksTest {};

TEST_F(TerrainDatumRun, WithoutTheEgm96GridAnEllipsoidalModelIsAFileError) {
  const fs::path proj = folder.path() / "proj";
  fs::create_directory(proj);
  fs::copy_file("/usr/share/proj/proj.db", proj / "proj.db");
  onlyProjDb = proj.string();
  const fs::path previous = fs::current_path();
  fs::current_path(folder.path());
  writeDatumPair();
  fs::current_path(previous);
  for (const char* model : {"ellipsoidal.tif", "egm96.tif"}) {
    const testing::ProgramRun result = testing::runProgram(
        folder.path(), "Oxygen_12min_West\n\n", {"--terrain", model}, std::chrono::seconds(120),
        ORVEK_EXECUTABLE, &pointProjAtOnlyProjDb);
    if (std::string(model) == "ellipsoidal.tif") {
      EXPECT_EQ(result.exitStatus, 2) << result.errors;
      EXPECT_NE(result.errors.find("proj-data"), std::string::npos) << result.errors;
      EXPECT_NE(result.errors.find("ellipsoidal.tif"), std::string::npos) << result.errors;
    } else {
      // The EGM96 model needs no grid.
      EXPECT_NE(result.exitStatus, 2) << result.errors;
    }
  }
}

}  // namespace
}  // namespace orvek
