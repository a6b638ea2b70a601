// A run that stops or fails leaves earlier outputs of its name in place (it
// never writes half a set): its stop message names them, so that nobody
// takes them for this run's results.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/stale_outputs.h"
#include "program_run.h"
#include "test_support.h"

namespace orvek {
namespace {

namespace fs = std::filesystem;
using testing::crlfLines;
using testing::readFile;
using testing::testData;
using testing::withRow;
using testing::writeFile;

TEST(StaleOutputs, TheNoteNamesOneOrManyFiles) {
  EXPECT_EQ(notReplacedText({}), "");
  EXPECT_EQ(notReplacedText({"allTracks.txt"}),
            "allTracks.txt is from an earlier run and was not replaced");
  EXPECT_EQ(notReplacedText({"allTracks.txt", "OrvekOUT_X.kml", "OrvekREPORT_X.html"}),
            "allTracks.txt, OrvekOUT_X.kml and OrvekREPORT_X.html are from an earlier run and "
            "were not replaced");
}

TEST(StaleOutputs, EveryOutputTheOptionsAskForCounts) {
  ProgramOptions options;
  EXPECT_EQ(runOutputNames(options, "X  "),
            (std::vector<std::string>{"allTracks.txt", "OrvekOUT_X.kml"}));
  options.wgs84 = options.profile = options.report = true;
  options.terrainFiles = {"model.tif"};
  options.oxygenFile = "profile.txt";
  EXPECT_EQ(runOutputNames(options, "X"),
            (std::vector<std::string>{"allTracks.txt", "OrvekOUT_X.kml", "OrvekWGS84_X.csv",
                                      "OrvekWGS84_X.kml", "OrvekTERRAIN_X.csv",
                                      "OrvekTERRAIN_X.txt", "OrvekTERRAIN_X.kml",
                                      "OrvekPROFILE_X.svg", "OrvekREPORT_X.html",
                                      "OrvekOXYGEN_X.csv", "OrvekOXYGEN_X.txt"}));
  // Obstacles alone are a check of their own, with their file beside the
  // check's three.
  ProgramOptions obstacles;
  obstacles.obstacleFiles = {"masts.csv"};
  EXPECT_EQ(runOutputNames(obstacles, "X"),
            (std::vector<std::string>{"allTracks.txt", "OrvekOUT_X.kml", "OrvekTERRAIN_X.csv",
                                      "OrvekTERRAIN_X.txt", "OrvekTERRAIN_X.kml",
                                      "OrvekOBSTACLES_X.csv"}));
}

struct StaleCase {
  const char* what;
  std::string pathText;
  std::vector<std::string> options;
  int exitStatus;
  std::vector<std::string> lastErrorLines;  // "FOLDER" stands for the run's folder
};

// A complete run with --report, --profile and --wgs84, then one that stops
// (--strict after a warning) or fails (an input error) with the same name:
// its stop message ends by naming the earlier outputs, and they are all
// still the earlier run's files.
TEST(StaleOutputs, AStopOrAFailureNamesTheEarlierOutputsLeft) {
  const std::string path = testing::golden("sample", "PATH_INPUT.txt");
  const std::string names =
      " allTracks.txt, OrvekOUT_West.kml, OrvekWGS84_West.csv, OrvekWGS84_West.kml, "
      "OrvekPROFILE_West.svg and OrvekREPORT_West.html are from an earlier run and were not "
      "replaced.";
  const StaleCase cases[] = {
      {"a --strict stop", withRow(path, 14, 56, "          300.0"), {"--strict"}, 1,
       {" ERROR - --strict: 1 warning (above); allTracks.txt and the KML document are not "
        "written.",
        "         Re-Start with the input files corrected, or without --strict.", names}},
      {"an input error", withRow(path, 44, 1, " 44   1          0,5    29000.       0.0"), {}, 2,
       {" ERROR - input conversion error", "   File: FOLDER/PATH_INPUT.txt",
        "   row 44, columns 11-20: \"       0,5\" is not a number (or is too large)", names}},
      {"no earlier run", withRow(path, 14, 56, "          300.0"), {"--strict"}, 1,
       {" ERROR - --strict: 1 warning (above); allTracks.txt and the KML document are not "
        "written.",
        "         Re-Start with the input files corrected, or without --strict."}},
  };
  for (const StaleCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing::ScratchFolder folder;
    writeFile(folder.path() / "PATH_INPUT.txt", path);
    writeFile(folder.path() / "TURN_INPUT.txt", testing::golden("sample", "TURN_INPUT.txt"));
    const std::vector<std::string> asked = {"--name", "West", "--no-wait", "--report",
                                            "--profile", "--wgs84"};
    std::vector<std::string> arguments = asked;
    if (std::string(c.what) != "no earlier run") {
      ASSERT_EQ(testing::runProgram(folder.path(), "", asked).exitStatus, 0);
    }
    const std::string earlierReport =
        fs::exists(folder.path() / "allTracks.txt") ? readFile(folder.path() / "allTracks.txt")
                                                    : "";
    writeFile(folder.path() / "PATH_INPUT.txt", c.pathText);
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const testing::ProgramRun run = testing::runProgram(folder.path(), "", arguments);
    EXPECT_EQ(run.exitStatus, c.exitStatus) << run.errors;
    std::vector<std::string> lines = crlfLines(run.errors);
    ASSERT_GE(lines.size(), c.lastErrorLines.size());
    lines.erase(lines.begin(), lines.end() - static_cast<long>(c.lastErrorLines.size()));
    std::vector<std::string> expected = c.lastErrorLines;
    for (std::string& line : expected) {
      const std::size_t at = line.find("FOLDER");
      if (at != std::string::npos) line.replace(at, 6, folder.path().string());
    }
    EXPECT_EQ(lines, expected);
    if (!earlierReport.empty()) {
      EXPECT_EQ(readFile(folder.path() / "allTracks.txt"), earlierReport);
    }
  }
}

}  // namespace
}  // namespace orvek
