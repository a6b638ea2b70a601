// Runs of the built program with the terrain check and the profile picture:
// exit statuses, the files written beside the usual ones, the console
// summary, and the picture's terrain figures against the check's table.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "driver/program_run.h"
#include "terrain_models.h"
#include "terrain_reference.h"
#include "test_support.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using testing::crlfLines;
using testing::golden;
using testing::ModelBand;
using testing::ModelGrid;
using testing::ProgramRun;
using testing::namesIn;
using testing::readFile;
using testing::sameText;
using testing::testData;
using testing::writeFile;

const std::string KML = "OrvekOUT_Oxygen_12min_West.kml";
const std::string TERRAIN_CSV = "OrvekTERRAIN_Oxygen_12min_West.csv";
const std::string TERRAIN_TABLE = "OrvekTERRAIN_Oxygen_12min_West.txt";
const std::string TERRAIN_KML = "OrvekTERRAIN_Oxygen_12min_West.kml";
const std::string PROFILE_SVG = "OrvekPROFILE_Oxygen_12min_West.svg";


// The SHA-256 of a file as sha256sum gives it.
std::string sha256Of(const fs::path& file) {
  const std::string output = testing::runCommand("sha256sum '" + file.string() + "'").output;
  return output.substr(0, output.find(' '));
}

// A route due east from 0 N, 10 E without turns, its altitudes true ones
// (so that the path flies them as planned), splay limits 2000 ft to each
// side: track points of (distance, altitude) in feet.
void writeStraightRouteInputs(const fs::path& folder,
                              const std::vector<std::pair<int, int>>& points) {
  std::string path = golden("sample", "PATH_INPUT.txt");
  const std::pair<int, const char*> values[] = {
      {7, "0.0"}, {8, "10.0"}, {9, "90.0"}, {11, "0.0"}, {14, "0.0"}, {15, "90."},
      {18, "1."},  {19, "2000."}, {23, "1."},
  };
  for (const auto& [row, value] : values) path = testing::withRow(path, row, 56, value);
  path = testing::withRow(path, 26, 56, std::to_string(points.size()) + ".");
  for (std::size_t i = 0; i < points.size(); ++i) {
    char fields[64];
    std::snprintf(fields, sizeof fields, "%9d.%9d.%10.1f", points[i].first, points[i].second,
                  static_cast<double>(i));
    path = testing::withRow(path, 44 + static_cast<int>(i), 11, fields);
  }
  writeFile(folder / "PATH_INPUT.txt", path);
  writeFile(folder / "TURN_INPUT.txt", testing::withRow(golden("sample", "TURN_INPUT.txt"), 5, 56, "0."));
}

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
  std::string required;
  std::string margin;
  std::string verdict;
};

std::vector<CsvRow> csvRows(const std::string& csv) {
  std::vector<CsvRow> rows;
  const std::vector<std::string> lines = crlfLines(csv);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields;
    std::stringstream line(lines[i]);
    for (std::string field; std::getline(line, field, ',');) fields.push_back(field);
    if (fields.size() != 18) return {};
    rows.push_back({std::stoi(fields[0]), fields[10], fields[13], fields[14], fields[17]});
  }
  return rows;
}

class RouteChecksTest : public ::testing::Test {
 protected:
  RouteChecksTest() {
    writeFile(folder.path() / "PATH_INPUT.txt", golden("sample", "PATH_INPUT.txt"));
    writeFile(folder.path() / "TURN_INPUT.txt", golden("sample", "TURN_INPUT.txt"));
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
      EXPECT_TRUE(sameText(readFile(folder.path() / name), golden("sample", name))) << name;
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
  const std::vector<CsvRow> rows = csvRows(readFile(folder.path() / TERRAIN_CSV));
  ASSERT_EQ(rows.size(), 63u);  // one per step of the 64 points
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].step, static_cast<int>(i) + 1);
    EXPECT_EQ(rows[i].verdict, "CLEAR") << rows[i].step;
  }
  EXPECT_TRUE(fs::exists(folder.path() / TERRAIN_KML));
  // The table names its run and the inputs it was made from.
  const std::vector<std::string> table = crlfLines(readFile(folder.path() / TERRAIN_TABLE));
  ASSERT_GT(table.size(), 8u);
  EXPECT_EQ(table[2], "Run name:            Oxygen_12min_West");
  EXPECT_EQ(table[5], "Input file:          " + (folder.path() / "PATH_INPUT.txt").string());
  EXPECT_EQ(table[6], "  SHA-256:           " + sha256Of(folder.path() / "PATH_INPUT.txt"));
  // The closing text as in a plain run, then the summary, then the wait.
  const std::string closing = "  <allTracks.txt>    -  text data of Flight Path projection\r\n"
                              "  -----------------------------------\r\n\r\n";
  const std::size_t summary = result.console.find(closing);
  ASSERT_NE(summary, std::string::npos);
  const std::string after = result.console.substr(summary + closing.size());
  EXPECT_TRUE(after.rfind(" Terrain check: 63 steps CLEAR, 0 BELOW, 0 NO DATA", 0) == 0) << after;
  EXPECT_NE(after.find("\r\n Least margin of the route: "), std::string::npos) << after;
  for (const std::string& name : {TERRAIN_CSV, TERRAIN_TABLE, TERRAIN_KML}) {
    EXPECT_NE(after.find("<" + name + ">"), std::string::npos) << name;
  }
  const std::string wait = " Press ENTER to continue.\r\n";
  EXPECT_TRUE(after.size() > wait.size() && after.substr(after.size() - wait.size()) == wait);
}

// The peak reaches within 2,000 ft of the level leg: status 3, and the
// picture marks exactly the steps the table calls BELOW and labels the
// table's step of least margin with its margin and least clearance.
TEST_F(RouteChecksTest, APeakUnderTheLegFailsTheRouteAndThePictureShowsIt) {
  writeSampleRouteModel(folder.path() / "peak.tif", 4700.0);
  const ProgramRun result = run({"--terrain", "peak.tif", "--profile", "--no-wait"});
  EXPECT_EQ(result.exitStatus, 3) << result.errors;
  EXPECT_EQ(result.errors, "");
  expectGoldenOutputs();
  const std::vector<CsvRow> rows = csvRows(readFile(folder.path() / TERRAIN_CSV));
  ASSERT_EQ(rows.size(), 63u);
  int below = 0;
  const CsvRow* least = nullptr;
  for (const CsvRow& row : rows) {
    if (row.verdict == "BELOW") ++below;
    if (!least || std::stod(row.margin) < std::stod(least->margin)) least = &row;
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
  const std::string label = ">step " + std::to_string(least->step) + ": margin " + least->margin +
                            " ft, least clearance " + least->leastClearance + " ft<";
  EXPECT_NE(svg.find(label), std::string::npos) << label;
  EXPECT_NE(svg.find("class=\"terrain\""), std::string::npos);
  EXPECT_NE(result.console.find(" <" + PROFILE_SVG + ">"), std::string::npos);
}

TEST_F(RouteChecksTest, TheRequiredClearanceComesFromTheCommandLine) {
  writeSampleRouteModel(folder.path() / "flat.tif", 0.0);
  // The last leg flies at 10,447 ft over ground at 1,640 ft.
  EXPECT_EQ(run({"--terrain", "flat.tif", "--clearance", "8700", "--no-wait"}).exitStatus, 0);
  EXPECT_EQ(run({"--terrain", "flat.tif", "--clearance", "8900", "--no-wait"}).exitStatus, 3);
  const std::vector<CsvRow> rows = csvRows(readFile(folder.path() / TERRAIN_CSV));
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
  for (const std::string option : {"--clearance", "--level-clearance"}) {
    for (const std::string value : {"abc", "-5", "2000ft", "nan", ""}) {
      const ProgramRun result = run({option, value});
      EXPECT_EQ(result.exitStatus, 64) << option << " " << value;
      EXPECT_NE(result.errors.find("'" + option + "'"), std::string::npos) << result.errors;
    }
  }
}

// The program hands a run with --terrain to orvek-terrain beside it.  Alone,
// it says what is missing; beside a copy of itself named orvek-terrain,
// which would hand the run over again and again, it says that this is no
// terrain program.  Either ends at once with a file error.
TEST_F(RouteChecksTest, WithoutTheTerrainProgramBesideItTheRunIsAFileError) {
  struct Case {
    std::vector<std::string> copies;  // of orvek, into a folder of its own
    std::string cause;
  };
  const Case cases[] = {
      {{"orvek"}, "cannot start the terrain check program"},
      {{"orvek", "orvek-terrain"}, "the program orvek-terrain has no terrain check"},
  };
  writeSampleRouteModel(folder.path() / "flat.tif", 0.0);
  const std::set<std::string> before = namesIn(folder.path());
  for (const Case& test : cases) {
    testing::ScratchFolder programs;
    for (const std::string& copy : test.copies) {
      fs::copy_file(ORVEK_EXECUTABLE, programs.path() / copy);
    }
    const ProgramRun result =
        testing::runProgram(folder.path(), "", {"--terrain", "flat.tif", "--no-wait"},
                            std::chrono::seconds(30), (programs.path() / "orvek").string());
    EXPECT_FALSE(result.timedOut) << test.cause;
    EXPECT_EQ(result.exitStatus, 2) << test.cause;
    EXPECT_TRUE(result.errors.rfind("\r\n ERROR - " + test.cause + "\r\n   File: " +
                                        (programs.path() / "orvek-terrain").string() + "\r\n",
                                    0) == 0)
        << result.errors;
    EXPECT_EQ(namesIn(folder.path()), before) << test.cause;
  }
}

// Without /proc the program's own folder is unknown: the hand-over is a
// file error, and an orvek-terrain in the working folder is never run.
TEST_F(RouteChecksTest, WithoutProcTheHandOverIsAFileError) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers' runtime needs /proc: run this case in a build without them";
#endif
  // A program in the working folder that leaves a mark when it runs, and a
  // mount namespace whose /proc is empty.
  writeSampleRouteModel(folder.path() / "flat.tif", 0.0);
  writeFile(folder.path() / "orvek-terrain", "#!/bin/sh\ntouch ran-from-the-working-folder\n");
  fs::permissions(folder.path() / "orvek-terrain", fs::perms::owner_all);
  std::vector<std::string> arguments = {"--mount", "--fork", "sh", "-c",
                                        "mount -t tmpfs none /proc && exec \"$0\" \"$@\"",
                                        ORVEK_EXECUTABLE, "--terrain", "flat.tif", "--no-wait"};
  if (geteuid() != 0) arguments.insert(arguments.begin(), {"--user", "--map-root-user"});
  const ProgramRun noProc = testing::runProgram(folder.path(), "", arguments,
                                                std::chrono::seconds(30), "/usr/bin/unshare");
  if (noProc.errors.find("unshare:") != std::string::npos ||
      noProc.errors.find("mount:") != std::string::npos || noProc.exitStatus == 127) {
    GTEST_SKIP() << "no mount namespace here: " << noProc.errors;
  }
  EXPECT_FALSE(noProc.timedOut);
  EXPECT_EQ(noProc.exitStatus, 2);
  EXPECT_TRUE(noProc.errors.rfind("\r\n ERROR - cannot find the folder of this program, where "
                                  "orvek-terrain lies\r\n   File: /proc/self/exe\r\n",
                                  0) == 0)
      << noProc.errors;
  EXPECT_FALSE(fs::exists(folder.path() / "ran-from-the-working-folder"));
}

// The straight route descends from 10,000 to 8,000 ft, flies level at
// 8,000 ft from 60,000 to 120,000 ft along the track and descends to 6,000
// ft.  A plateau at 6,500 ft lies under the middle of the level leg alone.
TEST_F(RouteChecksTest, ALevelLegKeepsTheLevelClearance) {
  writeStraightRouteInputs(folder.path(), {{0, 10000}, {60000, 8000}, {120000, 8000},
                                           {180000, 6000}});
  ModelGrid grid;
  grid.columns = 800;
  grid.rows = 200;
  grid.west = 9.9;
  grid.north = 0.1;
  grid.cellWidth = grid.cellHeight = 0.001;
  const double plateauWest = 10.0 + 80000.0 / 364566.9, plateauEast = 10.0 + 100000.0 / 364566.9;
  testing::writeModel("plateau.tif", grid, ModelBand{GDT_Float32, "ft", {}}, [&](int c, int r) {
    const bool on = grid.centreX(c) > plateauWest && grid.centreX(c) < plateauEast &&
                    std::fabs(grid.centreY(r)) < 0.02;
    return on ? 6500.0 : 0.0;
  });
  struct Case {
    std::vector<std::string> options;
    int exitStatus;
    const char* levelRequired;
    const char* levelMargin;
    const char* levelVerdict;
  };
  const Case cases[] = {
      {{"--level-clearance", "1000"}, 0, "1000.0", "500.0", "CLEAR"},
      {{}, 3, "2000.0", "-500.0", "BELOW"},
      {{"--clearance", "1000", "--level-clearance", "2000"}, 3, "2000.0", "-500.0", "BELOW"},
  };
  for (const Case& test : cases) {
    std::vector<std::string> arguments = {"--terrain", "plateau.tif", "--no-wait"};
    arguments.insert(arguments.end(), test.options.begin(), test.options.end());
    const ProgramRun result = run(arguments);
    EXPECT_EQ(result.exitStatus, test.exitStatus) << result.errors;
    const std::vector<CsvRow> rows = csvRows(readFile(folder.path() / TERRAIN_CSV));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].leastClearance, "1500.0");
    EXPECT_EQ(rows[1].required, test.levelRequired);
    EXPECT_EQ(rows[1].margin, test.levelMargin);
    EXPECT_EQ(rows[1].verdict, test.levelVerdict);
  }
}

// A route the model covers only partly, with nothing below, and a route of
// one point: no step fails, but the route was not checked whole.
TEST_F(RouteChecksTest, ARouteNotCheckedWholeEndsWithStatus4) {
  ModelGrid west = sampleRouteGrid();
  west.columns = 60;  // 78.8 W to 78.2 W: the start of the route
  testing::writeModel((folder.path() / "west.tif").string(), west, ModelBand{},
                      [](int, int) { return 500.0; });
  const ProgramRun half = run({"--terrain", "west.tif", "--no-wait"});
  EXPECT_EQ(half.exitStatus, 4) << half.errors;
  const std::vector<CsvRow> rows = csvRows(readFile(folder.path() / TERRAIN_CSV));
  const auto noData = std::count_if(rows.begin(), rows.end(),
                                    [](const CsvRow& row) { return row.verdict == "NO DATA"; });
  EXPECT_GT(noData, 0);
  EXPECT_LT(noData, 63);
  const std::string notWhole =
      "route not fully checked: " + std::to_string(noData) +
      (noData == 1 ? " step" : " steps") + " without terrain data\r\n";
  EXPECT_NE(half.console.find("\r\n " + notWhole + " Least margin of the checked part: "),
            std::string::npos)
      << half.console;
  const std::string table = readFile(folder.path() / TERRAIN_TABLE);
  EXPECT_NE(table.find("\r\n" + notWhole + "Least margin of the checked part: "),
            std::string::npos)
      << table;

  writeStraightRouteInputs(folder.path(), {{0, 10000}});
  const ProgramRun onePoint = run({"--terrain", "west.tif", "--no-wait"});
  EXPECT_EQ(onePoint.exitStatus, 4) << onePoint.errors;
  EXPECT_NE(onePoint.console.find(
                "\r\n route not fully checked: fewer than two points, no step to check\r\n"),
            std::string::npos)
      << onePoint.console;
}

// Tiles named relative to the folder of --dir, the program started in
// another folder: the mosaic is read from that folder, and the table names
// the tiles by their full paths there.
TEST_F(RouteChecksTest, TilesAreTakenInTheFolderOfDir) {
  testing::ScratchFolder start;  // the working folder at the start
  const fs::path runs = start.path() / "runs";
  fs::create_directories(runs / "B");
  fs::copy_file(folder.path() / "PATH_INPUT.txt", runs / "B" / "PATH_INPUT.txt");
  fs::copy_file(folder.path() / "TURN_INPUT.txt", runs / "B" / "TURN_INPUT.txt");
  const ModelGrid grid = sampleRouteGrid();
  ModelGrid west = grid, east = grid;
  west.columns = 100;
  east.columns = 100;
  east.west = grid.west + 100 * grid.cellWidth;
  testing::writeModel((runs / "B" / "west.tif").string(), west, ModelBand{},
                      [](int, int) { return 500.0; });
  testing::writeModel((runs / "B" / "east.tif").string(), east, ModelBand{},
                      [](int, int) { return 500.0; });
  fs::create_directories(runs / "A");
  const ProgramRun result = testing::runProgram(
      runs / "A", "Oxygen_12min_West\n\n",
      {"--dir", "../B", "--terrain", "west.tif", "--terrain", "east.tif", "--no-wait"});
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  const std::vector<CsvRow> rows = csvRows(readFile(runs / "B" / TERRAIN_CSV));
  ASSERT_EQ(rows.size(), 63u);
  for (const CsvRow& row : rows) EXPECT_EQ(row.verdict, "CLEAR") << row.step;
  const std::string table = readFile(runs / "B" / TERRAIN_TABLE);
  EXPECT_NE(table.find("\r\nModel files:         " +
                       fs::canonical(runs / "B" / "west.tif").string() + "\r\n" +
                       std::string(21, ' ') + fs::canonical(runs / "B" / "east.tif").string() +
                       "\r\n"),
            std::string::npos)
      << table;
  // A model missing there is reported by its full path there.
  const ProgramRun missing = testing::runProgram(
      runs / "A", "", {"--dir", "../B", "--terrain", "north.tif", "--no-wait"});
  EXPECT_EQ(missing.exitStatus, 2);
  EXPECT_NE(missing.errors.find("   File: " + fs::canonical(runs / "B").string() +
                                "/north.tif\r\n"),
            std::string::npos)
      << missing.errors;
}

// A FIFO as the model, or as a file GDAL reads beside it, would hold the
// run up: each is a file error at once.
TEST_F(RouteChecksTest, AFifoAsTheModelOrBesideItIsAFileError) {
  writeSampleRouteModel(folder.path() / "flat.tif", 0.0);
  ASSERT_EQ(mkfifo((folder.path() / "pipe.tif").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((folder.path() / "flat.tif.aux.xml").c_str(), 0600), 0);
  struct Case {
    const char* model;
    const char* cause;
    const char* file;
  };
  const Case cases[] = {
      {"pipe.tif", "the terrain model is not a regular file", "pipe.tif"},
      {"flat.tif", "a file beside the terrain model is not a regular file", "flat.tif.aux.xml"},
  };
  for (const Case& test : cases) {
    const ProgramRun result = testing::runProgram(folder.path(), "", {"--terrain", test.model},
                                                  std::chrono::seconds(30));
    EXPECT_FALSE(result.timedOut) << test.model;
    EXPECT_EQ(result.exitStatus, 2) << test.model;
    EXPECT_NE(result.errors.find(std::string(" ERROR - ") + test.cause + "\r\n   File: " +
                                 (folder.path() / test.file).string() + "\r\n"),
              std::string::npos)
        << result.errors;
  }
}

// A newline or an escape character in a model's name never reaches an
// output raw: the error report and the table show it as \x0A or \x1B.
TEST_F(RouteChecksTest, TheControlCharactersOfAModelNameAreWrittenVisibly) {
  const ProgramRun missing = run({"--terrain", "no\nsuch.tif", "--no-wait"});
  EXPECT_EQ(missing.exitStatus, 2);
  EXPECT_NE(missing.errors.find("   File: " + folder.path().string() + "/no\\x0Asuch.tif\r\n"),
            std::string::npos)
      << missing.errors;
  EXPECT_EQ(missing.errors.find("no\nsuch"), std::string::npos);

  writeSampleRouteModel(folder.path() / "flat\x1b]0;x\a.tif", 0.0);
  const ProgramRun result = run({"--terrain", "flat\x1b]0;x\a.tif", "--profile", "--no-wait"});
  EXPECT_EQ(result.exitStatus, 0) << result.errors;
  for (const std::string& name : {TERRAIN_CSV, TERRAIN_TABLE, TERRAIN_KML, PROFILE_SVG}) {
    const std::string text = readFile(folder.path() / name);
    EXPECT_EQ(text.find_first_of("\x1b\a"), std::string::npos) << name;
  }
  EXPECT_NE(readFile(folder.path() / TERRAIN_TABLE)
                .find("\r\nModel file:          " + folder.path().string() +
                      "/flat\\x1B]0;x\\x07.tif\r\n"),
            std::string::npos);
  EXPECT_EQ((result.console + result.errors).find_first_of("\x1b\a"), std::string::npos);
}

// Without the options nothing of them is written.
TEST_F(RouteChecksTest, APlainRunWritesNoCheckAndNoPicture) {
  const ProgramRun result = run({"--no-wait"});
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(namesIn(folder.path()),
            (std::set<std::string>{"PATH_INPUT.txt", "TURN_INPUT.txt", "Sample_PATH_INPUT.txt",
                                   "Sample_TURN_INPUT.txt", "Tracks.txt", "allTracks.txt", KML}));
}

// The fields of each line of a CSV file after its header (no field of
// these files is quoted).
std::vector<std::vector<std::string>> csvFields(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  const std::vector<std::string> lines = crlfLines(csv);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields;
    std::stringstream line(lines[i]);
    for (std::string field; std::getline(line, field, ',');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

// With --wgs84 the check runs on the corridor the aircraft flies on the
// WGS-84 ellipsoid: each step agrees with the reference given the WGS-84
// points of the route (OrvekWGS84_<run name>.csv) and the path's altitudes,
// and the table's header says which corridor it checked.
TEST_F(RouteChecksTest, WithWgs84TheCheckRunsOnTheCorridorFlownOnTheEllipsoid) {
  // Ground at 500 m with a peak under the long leg and no data east of
  // 77.72 W, where the second turn begins.
  testing::SmoothModel model;
  model.grid = sampleRouteGrid();
  model.grid.rows = 150;
  for (int r = 0; r < model.grid.rows; ++r) {
    for (int c = 0; c < model.grid.columns; ++c) {
      const double dx = (model.grid.centreX(c) + 78.07) / 0.06;
      const double dy = (model.grid.centreY(r) + 0.12) / 0.06;
      const double metres = model.grid.centreX(c) > -77.72
                                ? testing::NODATA
                                : 500.0 + 4800.0 * std::exp(-dx * dx - dy * dy);
      model.heightsMetres.push_back(static_cast<float>(metres));
    }
  }
  testing::writeModel((folder.path() / "peak.tif").string(), model.grid,
                      ModelBand{GDT_Float32, "", testing::NODATA},
                      [&](int c, int r) { return model.height(c, r); });
  const ProgramRun result = run({"--terrain", "peak.tif", "--wgs84", "--no-wait"});
  EXPECT_EQ(result.exitStatus, 3) << result.errors;
  expectGoldenOutputs();

  // The route as the WGS-84 file gives it, point by point.
  std::vector<testing::ReferencePoint> route(64);
  for (const std::vector<std::string>& row :
       csvFields(readFile(folder.path() / "OrvekWGS84_Oxygen_12min_West.csv"))) {
    ASSERT_EQ(row.size(), 8u);
    testing::ReferencePoint& point = route.at(static_cast<std::size_t>(std::stoi(row[1]) - 1));
    const double lat = std::stod(row[5]);
    const double lon = std::stod(row[6]);
    if (row[0] == "main") std::tie(point.lat, point.lon) = std::tie(lat, lon);
    if (row[0] == "left") std::tie(point.leftLat, point.leftLon) = std::tie(lat, lon);
    if (row[0] == "right") std::tie(point.rightLat, point.rightLon) = std::tie(lat, lon);
  }
  const std::vector<std::vector<std::string>> steps = csvFields(readFile(folder.path() / TERRAIN_CSV));
  ASSERT_EQ(steps.size(), 63u);
  for (const std::vector<std::string>& step : steps) {
    const int n = std::stoi(step[0]);
    route.at(static_cast<std::size_t>(n - 1)).elevFeet = std::stod(step[5]);
    route.at(static_cast<std::size_t>(n)).elevFeet = std::stod(step[6]);
  }
  std::set<std::string> verdictsSeen;
  for (const std::vector<std::string>& step : steps) {
    const int n = std::stoi(step[0]);
    const testing::ReferenceStep expected = testing::referenceStep(model, route, n, true, 2000.0);
    EXPECT_EQ(step[17], expected.verdict) << "step " << n;
    EXPECT_EQ(std::stol(step[15]), expected.cells) << "step " << n;
    EXPECT_EQ(std::stol(step[16]), expected.noData) << "step " << n;
    if (expected.terrain) {
      // Rounded down to 0.1 ft from altitudes written to 0.1 ft.
      EXPECT_NEAR(std::stod(step[10]), expected.least, 0.2) << "step " << n;
    }
    verdictsSeen.insert(expected.verdict);
  }
  EXPECT_EQ(verdictsSeen, (std::set<std::string>{"BELOW", "CLEAR", "NO DATA"}));
  const std::vector<std::string> table = crlfLines(readFile(folder.path() / TERRAIN_TABLE));
  EXPECT_NE(std::find(table.begin(), table.end(), "Corridor path:       WGS-84 ellipsoid"),
            table.end());
  EXPECT_TRUE(std::any_of(table.begin(), table.end(), [](const std::string& line) {
    return line.rfind("WGS-84 deviation:    largest deviation ", 0) == 0;
  }));
}

}  // namespace
}  // namespace orvek
