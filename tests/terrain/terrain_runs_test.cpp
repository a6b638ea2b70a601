// Runs of the built program with the terrain check and the profile picture:
// exit statuses, the files written beside the usual ones, the console
// summary, and the picture's terrain figures against the check's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/program_run.h"
#include "terrain_models.h"
#include "test_support.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using testing::crlfLines;
using testing::ModelBand;
using testing::ModelGrid;
using testing::ProgramRun;
using testing::namesIn;
using testing::readFile;
using testing::sameText;
using testing::testData;
using testing::writeFile;

const std::string KML = "OrvekOUT_Oxygen_12min_West.kml";
const std::string TERRAIN_KML = "OrvekTERRAIN_Oxygen_12min_West.kml";
const std::string PROFILE_SVG = "OrvekPROFILE_Oxygen_12min_West.svg";

std::string golden(const std::string& file) { return readFile(testData("golden/sample/" + file)); }

// A model in metres over the whole sample route, cells of 0.01 degree.
ModelGrid sampleRouteGrid() {
  ModelGrid grid;
  grid.columns = 200;
  grid.rows = 120;
  grid.west = -78.8;
  grid.north = 0.5;
  grid.cellWidth = 0.01;
  grid.cellHeight = 0.01;
  return grid;
}

// Flat ground at 500 m, with a peak of `peakMetres` at 0.12 S, 78.07 W under
// the long leg after the first turn (where the path flies level at 17,802 ft
// true altitude).
void writeSampleRouteModel(const fs::path& file, double peakMetres) {
  const ModelGrid grid = sampleRouteGrid();
  testing::writeModel(file.string(), grid, ModelBand{}, [&](int column, int row) {
    const double dx = (grid.centreX(column) + 78.07) / 0.05;
    const double dy = (grid.centreY(row) + 0.12) / 0.05;
    return 500.0 + peakMetres * std::exp(-dx * dx - dy * dy);
  });
}

struct CsvRow {
  int step = 0;
  std::string leastClearance;
  std::string verdict;
};

std::vector<CsvRow> csvRows(const std::string& csv) {
  std::vector<CsvRow> rows;
  const std::vector<std::string> lines = crlfLines(csv);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields;
    std::stringstream line(lines[i]);
    for (std::string field; std::getline(line, field, ',');) fields.push_back(field);
    if (fields.size() != 17) return {};
    rows.push_back({std::stoi(fields[0]), fields[10], fields[16]});
  }
  return rows;
}

class RouteChecksTest : public ::testing::Test {
 protected:
  RouteChecksTest() {
    writeFile(folder.path() / "PATH_INPUT.txt", golden("PATH_INPUT.txt"));
    writeFile(folder.path() / "TURN_INPUT.txt", golden("TURN_INPUT.txt"));
  }

  ProgramRun run(const std::vector<std::string>& arguments) {
    ProgramRun result = testing::runProgram(folder.path(), "Oxygen_12min_West\n\n", arguments);
    EXPECT_FALSE(result.timedOut);
    return result;
  }

  // The outputs of a plain run are the same with the checks.
  void expectGoldenOutputs() const {
    for (const std::string& name : {std::string("Tracks.txt"), std::string("allTracks.txt"), KML,
                                    std::string("Sample_PATH_INPUT.txt")}) {
      EXPECT_TRUE(sameText(readFile(folder.path() / name), golden(name))) << name;
    }
  }

  testing::ScratchFolder folder;
};

TEST_F(RouteChecksTest, ARouteHighAboveFlatGroundIsClearWithStatus0) {
  writeSampleRouteModel(folder.path() / "flat.tif", 0.0);
  const ProgramRun result = run({"--terrain", "flat.tif"});
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  expectGoldenOutputs();
  const std::vector<CsvRow> rows = csvRows(readFile(folder.path() / "terrainCheck.csv"));
  ASSERT_EQ(rows.size(), 63u);  // one per step of the 64 points
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].step, static_cast<int>(i) + 1);
    EXPECT_EQ(rows[i].verdict, "CLEAR") << rows[i].step;
  }
  EXPECT_TRUE(fs::exists(folder.path() / "terrainCheck.txt"));
  EXPECT_TRUE(fs::exists(folder.path() / TERRAIN_KML));
  // The closing text as in a plain run, then the summary, then the wait.
  const std::string closing = "  <allTracks.txt>    -  text data of Flight Path projection\r\n"
                              "  -----------------------------------\r\n\r\n";
  const std::size_t summary = result.console.find(closing);
  ASSERT_NE(summary, std::string::npos);
  const std::string after = result.console.substr(summary + closing.size());
  EXPECT_TRUE(after.rfind(" Terrain check: 63 steps CLEAR, 0 BELOW, 0 NO DATA", 0) == 0) << after;
  for (const std::string& name : {std::string("terrainCheck.csv"),
                                  std::string("terrainCheck.txt"), TERRAIN_KML}) {
    EXPECT_NE(after.find("<" + name + ">"), std::string::npos) << name;
  }
  const std::string wait = " Press ENTER to continue.\r\n";
  EXPECT_TRUE(after.size() > wait.size() && after.substr(after.size() - wait.size()) == wait);
}

// The peak reaches within 2,000 ft of the level leg: status 3, and the
// picture marks exactly the steps the table calls BELOW and labels the
// table's least clearance.
TEST_F(RouteChecksTest, APeakUnderTheLegFailsTheRouteAndThePictureShowsIt) {
  writeSampleRouteModel(folder.path() / "peak.tif", 4700.0);
  const ProgramRun result = run({"--terrain", "peak.tif", "--profile", "--no-wait"});
  EXPECT_EQ(result.exitStatus, 3) << result.errors;
  EXPECT_EQ(result.errors, "");
  expectGoldenOutputs();
  const std::vector<CsvRow> rows = csvRows(readFile(folder.path() / "terrainCheck.csv"));
  ASSERT_EQ(rows.size(), 63u);
  int below = 0;
  const CsvRow* least = nullptr;
  for (const CsvRow& row : rows) {
    if (row.verdict == "BELOW") ++below;
    if (!least || std::stod(row.leastClearance) < std::stod(least->leastClearance)) least = &row;
  }
  EXPECT_GT(below, 0);
  ASSERT_NE(least, nullptr);
  const std::string svg = readFile(folder.path() / PROFILE_SVG);
  std::size_t stretches = 0;
  for (std::size_t at = svg.find("class=\"below-step\""); at != std::string::npos;
       at = svg.find("class=\"below-step\"", at + 1)) {
    ++stretches;
  }
  EXPECT_EQ(stretches, static_cast<std::size_t>(below));
  EXPECT_NE(svg.find(">least clearance " + least->leastClearance + " ft<"), std::string::npos)
      << least->leastClearance;
  EXPECT_NE(svg.find("class=\"terrain\""), std::string::npos);
  EXPECT_NE(result.console.find(" <" + PROFILE_SVG + ">"), std::string::npos);
}

TEST_F(RouteChecksTest, TheRequiredClearanceComesFromTheCommandLine) {
  writeSampleRouteModel(folder.path() / "flat.tif", 0.0);
  // The last leg flies at 10,447 ft over ground at 1,640 ft.
  EXPECT_EQ(run({"--terrain", "flat.tif", "--clearance", "8700", "--no-wait"}).exitStatus, 0);
  EXPECT_EQ(run({"--terrain", "flat.tif", "--clearance", "8900", "--no-wait"}).exitStatus, 3);
  const std::vector<CsvRow> rows = csvRows(readFile(folder.path() / "terrainCheck.csv"));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back().verdict, "BELOW");
}

// A model that cannot be used ends the run before any file is written.
TEST_F(RouteChecksTest, AModelThatDoesNotOpenIsAFileErrorBeforeAnyFile) {
  writeFile(folder.path() / "notes.tif", "not a raster\n");
  const std::set<std::string> before = namesIn(folder.path());
  for (const std::string model : {"missing.tif", "notes.tif"}) {
    const ProgramRun result = run({"--terrain", model, "--no-wait"});
    EXPECT_EQ(result.exitStatus, 2) << model;
    EXPECT_EQ(result.console, "") << model;
    EXPECT_NE(result.errors.find("   File: " + (folder.path() / model).string() + "\r\n"),
              std::string::npos)
        << result.errors;
    EXPECT_EQ(namesIn(folder.path()), before) << model;
  }
}

TEST_F(RouteChecksTest, AClearanceThatIsNotANumberOfFeetIsAUsageError) {
  for (const std::string value : {"abc", "-5", "2000ft", "nan", ""}) {
    const ProgramRun result = run({"--clearance", value});
    EXPECT_EQ(result.exitStatus, 64) << value;
    EXPECT_NE(result.errors.find("'--clearance'"), std::string::npos) << result.errors;
  }
}

// The program hands a run with --terrain to orvek-terrain beside it; alone,
// it says what is missing.
TEST_F(RouteChecksTest, WithoutTheTerrainProgramBesideItTheRunIsAFileError) {
  testing::ScratchFolder programs;
  fs::copy_file(ORVEK_EXECUTABLE, programs.path() / "orvek");
  writeSampleRouteModel(folder.path() / "flat.tif", 0.0);
  const std::set<std::string> before = namesIn(folder.path());
  const ProgramRun result =
      testing::runProgram(folder.path(), "", {"--terrain", "flat.tif", "--no-wait"},
                          std::chrono::seconds(60), (programs.path() / "orvek").string());
  EXPECT_EQ(result.exitStatus, 2);
  EXPECT_TRUE(result.errors.rfind("\r\n ERROR - cannot start the terrain check program\r\n"
                                  "   File: " +
                                      (programs.path() / "orvek-terrain").string() + "\r\n",
                                  0) == 0)
      << result.errors;
  EXPECT_EQ(namesIn(folder.path()), before);
}

// Without the options nothing of them is written.
TEST_F(RouteChecksTest, APlainRunWritesNoCheckAndNoPicture) {
  const ProgramRun result = run({"--no-wait"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(namesIn(folder.path()),
            (std::set<std::string>{"PATH_INPUT.txt", "TURN_INPUT.txt", "Sample_PATH_INPUT.txt",
                                   "Sample_TURN_INPUT.txt", "Tracks.txt", "allTracks.txt", KML}));
}

}  // namespace
}  // namespace orvek
