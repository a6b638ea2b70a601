// The outputs of the terrain check: the CSV, the table for reading, the KML
// document (checked by xmllint and read back by ogrinfo) and the console
// summary, for the mesa of terrain_models.h with figures worked by hand.
#include "terrain/terrain_report.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "terrain_models.h"
#include "test_support.h"

namespace orvek {
namespace {

using testing::crlfLines;
using testing::joinLines;
using testing::mesaUnderSteps3And4;
using testing::ModelBand;
using testing::ModelGrid;
using testing::readFile;
using testing::sameText;
using testing::ScratchFolder;
using testing::sixPointRoute;
using testing::TextSink;
using testing::writeMesaModel;
using testing::writeModel;

using Lines = std::vector<std::string>;

// The mesa under steps 3 and 4, on a model cut after column 25, so that
// step 5 (columns 24-28) runs off it: CLEAR, CLEAR, BELOW, BELOW, NO DATA.
// The highest and least cells of flat steps are the first met, from the
// northern row 28 on: step 1 has its highest cell in column 8 (longitude
// 10 + 8.5/128), its least clearance in column 12 at point 2 (10 + 12.5/128).
constexpr const char* CUT_MESA = "cut_mesa.tif";

void writeCutMesa() {
  ModelGrid grid;
  grid.columns = 26;
  writeMesaModel(CUT_MESA, mesaUnderSteps3And4(), ModelBand{GDT_Float32, "ft", {}}, grid);
}

const Lines CSV_LINES = {
    "step,from_point,to_point,from_nm,to_nm,path_ft_from,path_ft_to,highest_terrain_ft,"
    "highest_lat,highest_lon,least_clearance_ft,least_lat,least_lon,margin_ft,cells,"
    "nodata_cells,verdict",
    "1,1,2,0.000,0.500,10000.0,9000.0,0.0,0.777344,10.066406,9000.0,0.777344,10.097656,7000.0,"
    "40,0,CLEAR",
    "2,2,3,0.500,1.000,9000.0,8000.0,0.0,0.777344,10.097656,8000.0,0.777344,10.128906,6000.0,"
    "40,0,CLEAR",
    // The mesa: 5500 ft at column 20 (10.16015625), row 30 (0.76171875);
    // step 4's least clearance in column 21 (10.16796875), 1/4 along.
    "3,3,4,1.000,1.500,8000.0,7000.0,5500.0,0.761719,10.160156,1500.0,0.761719,10.160156,-500.0,"
    "40,0,BELOW",
    "4,4,5,1.500,2.000,7000.0,6000.0,5500.0,0.761719,10.160156,1250.0,0.761719,10.167969,-750.0,"
    "40,0,BELOW",
    // Columns 26-28 lie off the model; the least clearance of the rest is
    // in column 25, 1/4 along from 6000 to 5000 ft.
    "5,5,6,2.000,2.500,6000.0,5000.0,0.0,0.777344,10.191406,5750.0,0.777344,10.199219,3750.0,"
    "40,24,NO DATA",
};

TEST(TerrainCsv, HasTheHeaderAndOneRowPerStep) {
  ScratchFolder folder;
  writeCutMesa();
  TerrainModel model({CUT_MESA});
  TextSink csv;
  writeTerrainCsv(csv, checkTerrain(sixPointRoute(), 6, true, 2000.0f, model));
  EXPECT_TRUE(sameText(csv.text(), joinLines(CSV_LINES)));
}

TEST(TerrainCsv, LeavesTheTerrainFieldsEmptyForAStepWithoutData) {
  ScratchFolder folder;
  ModelGrid away;
  away.west = 30.0;
  writeModel("away.tif", away, ModelBand{}, [](int, int) { return 0.0; });
  TerrainModel model({"away.tif"});
  TextSink csv;
  writeTerrainCsv(csv, checkTerrain(sixPointRoute(), 3, true, 2000.0f, model));
  EXPECT_EQ(crlfLines(csv.text()),
            (Lines{CSV_LINES[0], "1,1,2,0.000,0.500,10000.0,9000.0,,,,,,,,40,40,NO DATA",
                   "2,2,3,0.500,1.000,9000.0,8000.0,,,,,,,,40,40,NO DATA"}));
}

TEST(TerrainTable, ShowsTheModelTheSettingsTheStepsAndTheSummary) {
  ScratchFolder folder;
  writeCutMesa();
  TerrainModel model({CUT_MESA});
  TextSink table;
  writeTerrainTable(table, checkTerrain(sixPointRoute(), 6, true, 2000.0f, model), model,
                    24305.0f);
  const Lines expected = {
      "ORVEK terrain check",
      "",
      "Model file:          " + (folder.path() / CUT_MESA).string(),
      "Model size:          26 columns x 64 rows",
      "Model CRS:           WGS 84 (EPSG:4326)",
      "Cell size:           0.0078125 x 0.0078125 degree, about 2848 ft",
      "Height unit:         foot",
      "Required clearance:  2000.0 ft",
      "Corridor:            24305.0 ft to each side of the path",
      "",
      " Step  From    To      From        To      Path      Path    Highest    Highest     Highest"
      "        Least      Least       Least    Margin       Cells  No data  Verdict",
      "      point point        nm        nm   ft from     ft to terrain ft        lat         lon"
      " clearance ft        lat         lon        ft                cells",
      "    1     1     2     0.000     0.500   10000.0    9000.0        0.0   0.777344   10.066406"
      "       9000.0   0.777344   10.097656    7000.0          40        0  CLEAR",
      "    2     2     3     0.500     1.000    9000.0    8000.0        0.0   0.777344   10.097656"
      "       8000.0   0.777344   10.128906    6000.0          40        0  CLEAR",
      "    3     3     4     1.000     1.500    8000.0    7000.0     5500.0   0.761719   10.160156"
      "       1500.0   0.761719   10.160156    -500.0          40        0  BELOW",
      "    4     4     5     1.500     2.000    7000.0    6000.0     5500.0   0.761719   10.160156"
      "       1250.0   0.761719   10.167969    -750.0          40        0  BELOW",
      "    5     5     6     2.000     2.500    6000.0    5000.0        0.0   0.777344   10.191406"
      "       5750.0   0.777344   10.199219    3750.0          40       24  NO DATA",
      "",
      "Steps CLEAR:         2",
      "Steps BELOW:         2",
      "Steps NO DATA:       1",
      "Least clearance of the route: 1250.0 ft (margin -750.0 ft) at step 4, latitude 0.761719, "
      "longitude 10.167969",
  };
  EXPECT_TRUE(sameText(table.text(), joinLines(expected)));
}

// Two files without a CRS, the splay off: the header names both files, the
// CRS taken, the path line as the corridor and the warning.
TEST(TerrainTable, NamesEveryFileOfAMosaicAndTheWarnings) {
  ScratchFolder folder;
  ModelGrid west, east;
  west.crs = east.crs = "";
  west.columns = 16;
  east.columns = 48;
  east.west = 10.0 + 16.0 / 128.0;
  writeModel("west.tif", west, ModelBand{GDT_Int16, "m", {}}, [](int, int) { return 7; });
  writeModel("east.tif", east, ModelBand{GDT_Int16, "m", {}}, [](int, int) { return 7; });
  TerrainModel model({"west.tif", "east.tif"});
  TextSink table;
  writeTerrainTable(table, checkTerrain(sixPointRoute(), 2, false, 1000.0f, model), model,
                    24305.0f);
  const Lines lines = crlfLines(table.text());
  ASSERT_GT(lines.size(), 12u);
  EXPECT_EQ(Lines(lines.begin() + 2, lines.begin() + 12),
            (Lines{
                "Model files:         " + (folder.path() / "west.tif").string(),
                "                     " + (folder.path() / "east.tif").string(),
                "Model size:          64 columns x 64 rows",
                "Model CRS:           none given; taken as WGS 84 longitude/latitude",
                "Cell size:           0.0078125 x 0.0078125 degree, about 2848 ft",
                "Height unit:         metre",
                "Required clearance:  1000.0 ft",
                "Corridor:            path line only, splay off",
                "Warnings:            the terrain model has no coordinate reference system; its "
                "coordinates are taken as WGS 84 longitude/latitude",
                "",
            }));
}

TEST(TerrainSummary, GivesTheCountsTheLeastClearanceAndTheFiles) {
  ScratchFolder folder;
  writeCutMesa();
  TerrainModel model({CUT_MESA});
  const TerrainCheckResult result = checkTerrain(sixPointRoute(), 6, true, 2000.0f, model);
  EXPECT_EQ(terrainSummaryLines(result, "Ridge_west                              "),
            (Lines{
                "Terrain check: 2 steps CLEAR, 2 BELOW, 1 NO DATA (required clearance 2000.0 ft)",
                "Least clearance of the route: 1250.0 ft (margin -750.0 ft) at step 4, latitude "
                "0.761719, longitude 10.167969",
                " <terrainCheck.csv>  -  terrain check, one row per step",
                " <terrainCheck.txt>  -  terrain check table for reading",
                " <OrvekTERRAIN_Ridge_west.kml>  -  Google Earth: steps BELOW and NO DATA",
            }));
  TerrainCheckResult none;
  EXPECT_EQ(terrainSummaryLines(none, "x")[1],
            "Least clearance of the route: none: no terrain data under the route");
}

std::string commandOutput(const std::string& command) {
  std::string output;
  if (std::FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      output.append(buffer, n);
    }
    if (pclose(pipe) != 0) output += "\n(exit status not 0)";
  }
  return output;
}

// Counts the lines of ogrinfo's listing of one layer that begin with
// `geometry` (POLYGON, POINT).
int countInLayer(const std::string& listing, const std::string& layer,
                 const std::string& geometry) {
  const std::size_t start = listing.find("Layer name: " + layer + "\n");
  if (start == std::string::npos) return -1;
  const std::size_t end = listing.find("Layer name: ", start + 1);
  const std::string part = listing.substr(start, end == std::string::npos ? end : end - start);
  int count = 0;
  for (std::size_t at = part.find("\n  " + geometry + " "); at != std::string::npos;
       at = part.find("\n  " + geometry + " ", at + 1)) {
    ++count;
  }
  return count;
}

TEST(TerrainKml, IsWellFormedKmlThatOgrReadsWithEveryBelowAndNoDataStep) {
  ScratchFolder folder;
  writeCutMesa();
  TerrainModel model({CUT_MESA});
  const TerrainCheckResult result = checkTerrain(sixPointRoute(), 6, true, 2000.0f, model);
  const std::string runName = "Ridge&<west>";
  writeTerrainFiles(result, model, 24305.0f, runName);
  const std::string kml = "OrvekTERRAIN_Ridge&<west>.kml";
  const Lines lines = crlfLines(readFile(kml));
  ASSERT_GT(lines.size(), 4u);
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
            (Lines{"<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                   "<kml xmlns=\"http://www.opengis.net/kml/2.2\">", "<Document>",
                   "  <name>OrvekTERRAIN_Ridge&amp;&lt;west&gt;.kml</name>"}));
  EXPECT_EQ(lines.back(), "</kml>");

  EXPECT_EQ(commandOutput("xmllint --noout '" + kml + "'"), "");
  const std::string listing = commandOutput("ogrinfo -ro -al '" + kml + "'");
  EXPECT_EQ(countInLayer(listing, "BELOW", "POLYGON"), 2) << listing;
  EXPECT_EQ(countInLayer(listing, "BELOW", "POINT"), 2) << listing;
  EXPECT_EQ(countInLayer(listing, "NO DATA", "POLYGON"), 1) << listing;
  EXPECT_EQ(countInLayer(listing, "NO DATA", "POINT"), 0) << listing;
  // Step 3's polygon at the clearance plane: 6000 ft (1828.8 m) at point 3,
  // 5000 ft (1524 m) at point 4; its pin on the least-clearance cell.
  EXPECT_NE(listing.find("  POLYGON Z ((10.128906 0.722656 1828.8,10.160156 0.722656 1524,"
                         "10.160156 0.777344 1524,10.128906 0.777344 1828.8,"
                         "10.128906 0.722656 1828.8))"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("  POINT Z (10.167969 0.761719 0)"), std::string::npos) << listing;

  EXPECT_TRUE(sameText(readFile(TERRAIN_CSV_FILE), joinLines(CSV_LINES)));
  EXPECT_EQ(crlfLines(readFile(TERRAIN_TABLE_FILE))[0], "ORVEK terrain check");
}

// With the splay off a step's area is a segment; its polygon is drawn as a
// ring of four positions along it, which the readers accept.  Over flat
// ground at 0 every step from 10000 ft down is below a clearance of 9500 ft.
TEST(TerrainKml, DrawsTheSegmentOfAStepWithTheSplayOff) {
  ScratchFolder folder;
  writeCutMesa();
  TerrainModel model({CUT_MESA});
  const TerrainCheckResult result = checkTerrain(sixPointRoute(), 6, false, 9500.0f, model);
  ASSERT_EQ(result.belowSteps, 5);
  ASSERT_EQ(result.steps[0].area.size(), 2u);
  {
    OutputTextFile file("segments.kml");
    writeTerrainKml(file, result, "segments");
    file.close();
  }
  EXPECT_EQ(commandOutput("xmllint --noout segments.kml"), "");
  const std::string listing = commandOutput("ogrinfo -ro -al segments.kml");
  EXPECT_EQ(countInLayer(listing, "BELOW", "POLYGON"), 5) << listing;
  EXPECT_EQ(countInLayer(listing, "BELOW", "POINT"), 5) << listing;
}

}  // namespace
}  // namespace orvek
